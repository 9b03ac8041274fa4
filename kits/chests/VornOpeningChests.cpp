// VornOpeningChests: the cells and the once-a-second tick loop. Depends on engine/core
// templates, tasks and world. Main thread only.
#include "kits/chests/VornOpeningChests.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"

namespace vorn {
namespace {

// Runs at once, then once per second of game time, for as long as the list lives and wants it.
template <class State>
engine::Task<> TickLoop(std::weak_ptr<State> weak) {
  for (;;) {
    {
      const std::shared_ptr<State> state = weak.lock();
      if (!state || !state->hasInstance) co_return;
      const auto chests = state->chests;
      for (const auto& chest : chests) chest->SetTimeSecondOpening(chest->TimeSecondOpening() - 1.0f);
    }
    co_await engine::Delay(1000);
  }
}

}  // namespace

VornOpeningChests::VornOpeningChests(engine::Transform* content, engine::TemplateRef prefab)
    : _content(content), _prefab(std::move(prefab)) {
  _state->hasInstance = true;
  TickLoop<State>(_state).Forget();
}

VornOpeningChests::~VornOpeningChests() { _state->hasInstance = false; }

std::shared_ptr<VornChest> VornOpeningChests::AddElement(const std::shared_ptr<VornChest>& chest) {
  if (!chest) return nullptr;
  VornChestUI& cell = CreateElement();
  std::shared_ptr<VornChest> copy = engine::Resources::Instantiate(*chest);
  cell.InitUI(copy);
  copy->SetTargetUI(&cell);
  _state->chests.push_back(copy);
  return copy;
}

VornChestUI& VornOpeningChests::CreateElement() {
  engine::GameObject& object = engine::Instantiate(_prefab, _content.Get());
  auto* cell = object.GetComponent<VornChestUI>();
  if (cell == nullptr) {
    engine::World::Current().DestroyImmediate(object);
    throw std::logic_error("the chest cell template '" + _prefab.Name() + "' has no VornChestUI; add one to its root");
  }
  return *cell;
}

void VornOpeningChests::RemoveElement(const std::shared_ptr<VornChest>& chest) {
  auto& chests = _state->chests;
  auto it = std::find(chests.begin(), chests.end(), chest);
  if (it != chests.end()) chests.erase(it);
}

}  // namespace vorn
