// GridPathfinder: A* over a GridGraph's 8-neighbourhood with the octile heuristic; diagonal
// steps never cut a corner past a blocked node. Keeps its scratch arrays between searches, so
// one instance per thread. Depends on GridGraph, Path. Deterministic: equal inputs give equal
// paths (ties go to the lower estimate to the goal, then to the lower node index).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/nav/GridGraph.h"
#include "engine/nav/Path.h"

namespace engine {

class GridPathfinder {
 public:
  // Searches from the walkable node nearest to start to the walkable node nearest to end and
  // fills `path` (its error flag and errorLog when there is no way, or no walkable node).
  void FindPath(const GridGraph& graph, const Vec3& start, const Vec3& end, Path& path);
  // Nodes taken off the open list by the last search (for diagnostics and benchmarks).
  [[nodiscard]] int LastExpandedCount() const { return _expanded; }

 private:
  struct OpenEntry {
    float f;
    float h;
    int index;
  };
  void Prepare(int nodeCount);

  std::vector<float> _g;
  std::vector<int> _parent;
  std::vector<uint32_t> _seen;    // search stamp when the node's g was set
  std::vector<uint32_t> _closed;  // search stamp when the node was expanded
  std::vector<OpenEntry> _open;   // binary heap
  uint32_t _stamp = 0;
  int _expanded = 0;
};

}  // namespace engine
