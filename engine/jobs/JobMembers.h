// JobMembers: a transform array's entries resolved to the pose slots of live transforms and each
// member's parent, kept between jobs while the membership, the set of live objects and the
// hierarchy stay the same; only the parents' placement is taken anew at every schedule.
// Depends on TransformAccess, TransformPoses. Internal to engine/jobs: written on the main
// thread while no job over the array runs, read by workers while one runs.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/TransformPoses.h"
#include "engine/jobs/TransformAccess.h"

namespace engine::detail {

struct JobMembers {
  static constexpr uint32_t kNoPose = UINT32_MAX;
  // One per entry: the member's pose slot number (kNoPose for a transform destroyed before the
  // job) and the index into parents of the member's parent, or -1 for a root.
  struct Entry {
    uint32_t pose = kNoPose;
    int32_t parent = -1;
  };
  std::vector<Entry> entries;
  // The pose store's chunks when the members were resolved (the store's own list may grow on
  // the main thread while a job runs; these chunks never move).
  std::vector<PoseChunk*> chunks;
  // The distinct parents of the members, their placement taken at the job's schedule.
  std::vector<ParentPlacement> parents;

  // Calls visit(index, access) for each live entry in [begin, end), in order. The recorded
  // parent is the member's own: members are resolved again after any parent change, so a root
  // member's hierarchy is not even read. The vectors' storage is read once, so a body that
  // calls out (a member's first stale mark, say) costs no reload per entry.
  template <class Visit>
  void ForEach(int begin, int end, Visit&& visit) const {
    const Entry* entry = entries.data();
    PoseChunk* const* chunk = chunks.data();
    const ParentPlacement* parent = parents.data();
    for (int i = begin; i < end; ++i) {
      const Entry e = entry[i];
      if (e.pose == kNoPose) continue;
      const PoseSlot pose{chunk[e.pose >> PoseChunk::kShift], e.pose & (PoseChunk::kSize - 1)};
      TransformAccess access =
          e.parent < 0 ? TransformAccess(pose, nullptr, true) : TransformAccess(pose, parent + e.parent, false);
      visit(i, access);
    }
  }
};

}  // namespace engine::detail
