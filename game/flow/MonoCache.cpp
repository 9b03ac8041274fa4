// MonoCache: the static list of enabled per-frame objects. Depends on engine/core.
// Main thread only.
#include "game/flow/MonoCache.h"

#include <algorithm>
#include <cstddef>

namespace game {
namespace {
// Room enough for every object of a busy level, so registration never reallocates in play.
constexpr std::size_t kInitialCapacity = 10001;
}  // namespace

std::vector<MonoCache*>& MonoCache::MutableList() {
  static std::vector<MonoCache*> list = [] {
    std::vector<MonoCache*> v;
    v.reserve(kInitialCapacity);
    return v;
  }();
  return list;
}

const std::vector<MonoCache*>& MonoCache::AllUpdate() { return MutableList(); }

void MonoCache::OnEnable() {
  // No presence test: the engine pairs enable and disable, so an object is listed once.
  MutableList().push_back(this);
}

void MonoCache::OnDisable() {
  std::vector<MonoCache*>& list = MutableList();
  auto it = std::find(list.begin(), list.end(), this);
  if (it != list.end()) list.erase(it);
}

void MonoCache::OnDestroy() { MonoCache::OnDisable(); }

}  // namespace game
