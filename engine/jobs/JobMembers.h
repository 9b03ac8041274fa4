// JobMembers: a transform array's entries resolved to live transforms and each member's parent,
// kept between jobs while the membership, the set of live objects and the hierarchy stay the
// same; only the parents' placement is taken anew at every schedule.
// Depends on TransformAccess. Internal to engine/jobs: written on the main thread while no job
// over the array runs, read by workers while one runs.
#pragma once

#include <vector>

#include "engine/core/Transform.h"
#include "engine/jobs/TransformAccess.h"

namespace engine::detail {

struct JobMembers {
  // One per entry, null for a transform destroyed before the job.
  std::vector<Transform*> transforms;
  // One per entry: the index into parents of the member's parent, or -1 for a root.
  std::vector<int> parentIndex;
  // The distinct parents of the members, their placement taken at the job's schedule.
  std::vector<ParentPlacement> parents;

  // The access for the entry at the index; invalid when its transform was destroyed. The
  // recorded parent is the member's own: members are resolved again after any parent change,
  // so a root member's hierarchy is not even read.
  [[nodiscard]] TransformAccess At(int index) const {
    Transform* transform = transforms[static_cast<size_t>(index)];
    if (transform == nullptr) return {};
    const int parent = parentIndex[static_cast<size_t>(index)];
    if (parent < 0) return {transform, nullptr, true};
    return {transform, &parents[static_cast<size_t>(parent)], false};
  }
};

}  // namespace engine::detail
