// VornTestOpeningChest: the A key and the random pick. Depends on engine/input and
// engine/core Random. Main thread only.
#include "kits/chests/VornTestOpeningChest.h"

#include "engine/core/Random.h"
#include "engine/input/Input.h"

namespace vorn {

void VornTestOpeningChest::Start() { chestTest = std::make_unique<VornOpeningChests>(content.Get(), prefab); }

void VornTestOpeningChest::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::A)) AddRandomChest();
}

void VornTestOpeningChest::AddRandomChest() {
  if (!chestTest || chests.empty()) return;
  chestTest->AddElement(chests.at(static_cast<size_t>(engine::Random::Range(0, static_cast<int>(chests.size())))));
}

}  // namespace vorn
