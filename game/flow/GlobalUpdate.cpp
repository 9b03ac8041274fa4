// GlobalUpdate: the frame and physics-step walks over MonoCache's list. Depends on
// MonoCache. Main thread only.
#include "game/flow/GlobalUpdate.h"

#include <cstddef>
#include <vector>

#include "game/flow/MonoCache.h"

namespace game {
namespace {

// By index, re-reading the count each step: the objects called may enable or disable
// others (or themselves) while the walk runs. An exception ends the walk; the next one
// starts from the beginning again.
template <class Call>
void Walk(Call call) {
  const std::vector<MonoCache*>& list = MonoCache::AllUpdate();
  for (std::size_t i = 0; i < list.size(); ++i) call(*list[i]);
}

}  // namespace

void GlobalUpdate::Update() {
  Walk([](MonoCache& entry) { entry.GlobalUpdate(); });
}

void GlobalUpdate::FixedUpdate() {
  Walk([](MonoCache& entry) { entry.GlobalFixedUpdate(); });
}

}  // namespace game
