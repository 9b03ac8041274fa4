// JobMembers: a transform array's entries resolved to live transforms, kept between jobs while
// the membership and the set of live objects stay the same, with each member's parent as it
// was when resolved and that parent's placement refreshed at every schedule.
// Depends on TransformAccess. Internal to engine/jobs: written on the main thread while no job
// over the array runs, read by workers while one runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/jobs/TransformAccess.h"

namespace engine::detail {

struct JobMembers {
  // One per entry, null for a transform destroyed before the job.
  std::vector<Transform*> transforms;
  // One per entry: the index into parents of the parent the member had when resolved, or -1.
  std::vector<int> parentIndex;
  // The distinct parents of the members, their placement taken at the job's schedule.
  std::vector<ParentPlacement> parents;
  // Set by a worker that met a member whose parent is no longer the one resolved (it was
  // re-parented since); that member reads through its parent chain and the next schedule
  // resolves the parents again.
  mutable std::atomic<bool> parentsChanged{false};

  // The access for the entry at the index; invalid when its transform was destroyed.
  [[nodiscard]] TransformAccess At(int index) const {
    Transform* transform = transforms[static_cast<size_t>(index)];
    if (transform == nullptr) return {};
    const Transform* actual = transform->Parent();
    if (actual == nullptr) return {transform, nullptr, true};
    const int resolved = parentIndex[static_cast<size_t>(index)];
    if (resolved >= 0 && parents[static_cast<size_t>(resolved)].parent == actual)
      return {transform, &parents[static_cast<size_t>(resolved)], false};
    parentsChanged.store(true, std::memory_order_relaxed);
    return {transform, nullptr, false};
  }
};

}  // namespace engine::detail
