// GridPathfinder: A* over a GridGraph's 8-neighbourhood with the octile heuristic; diagonal
// steps never cut a corner past a blocked node. Only jump points (goals, and nodes where a
// shortest path may have to turn) enter the open list; straight lines are skipped with the
// graph's line table and diagonals walked over its padded walkability, and the lines between
// jump points are filled in node by node, so paths are still one point per node and shortest. Keeps flat scratch arrays
// between searches (marks reset by a search counter, an index heap with decrease-key), so a search allocates nothing
// once they have grown to the graph: one instance per thread. Depends on GridGraph, Path. Deterministic: equal inputs
// give equal paths (costs are exact fixed-point sums; open ties go to the lower estimate, then to the lower node
// index).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/nav/GridGraph.h"
#include "engine/nav/Path.h"

namespace engine {

class GridPathfinder {
 public:
  // Searches from the walkable node nearest to start to the walkable node nearest to end and
  // fills `path` (its error flag and errorLog when there is no way, or no walkable node).
  void FindPath(const GridGraph& graph, const Vec3& start, const Vec3& end, Path& path);
  // Searches between two walkable nodes of the graph and fills the path's nodes, points and
  // error; its startPoint and endPoint are left as they are.
  void FindPath(const GridGraph& graph, GridCoord from, GridCoord to, Path& path);
  // One search out of `to` answers every start: paths[i] gets a shortest path from from[i] to
  // `to` (or its error), filled as the overload above does. All nodes must be walkable and the
  // spans of equal length. Among paths of equal length the one chosen may differ from the one
  // a search of its own would give.
  void FindPathsTo(const GridGraph& graph, std::span<const GridCoord> from, GridCoord to, std::span<Path* const> paths);
  // Nodes taken off the open list by the last search (for diagnostics and benchmarks).
  [[nodiscard]] int LastExpandedCount() const { return _expanded; }

 private:
  struct NodeState {
    int64_t g;        // cost from the search's origin, valid when seen == the search's stamp
    int32_t parent;   // the node this one was reached from, -1 at the origin
    int32_t heapPos;  // where the node sits in the open heap while it is open
    uint32_t seen;    // search stamp when g was set
    uint32_t closed;  // search stamp when the node was expanded
  };
  // An open node's place in the heap: f (48 bits), then the complement of g (48 bits), then the
  // node index (32 bits), so that one unsigned comparison orders by lower f, then higher g
  // (the lower estimate), then lower index, without a branch to mispredict.
  __extension__ using OpenKey = unsigned __int128;

  void Prepare(const GridGraph& graph);
  // Runs the jump-point A* out of `origin` until every goal is expanded (true) or the open list
  // runs dry (false). The estimate is the octile distance to the goals' bounding box, which never
  // overrates any goal and never drops by more than a step costs, so every expanded node's
  // parent chain is a shortest path to the origin.
  bool Search(const GridGraph& graph, int origin, std::span<const int> goals);
  void HeapPush(OpenKey key);
  void HeapSiftUp(int pos);
  int HeapPop();
  [[nodiscard]] bool Expanded(int node) const { return _nodes[static_cast<size_t>(node)].closed == _stamp; }
  // Appends the node and the nodes of its parent chain back to the search's origin, the lines
  // between jump points filled in node by node.
  void ReadChain(const GridGraph& graph, int node, std::vector<GridCoord>& nodes) const;
  static void Fail(GridCoord from, GridCoord to, int expanded, Path& path);

  std::vector<NodeState> _nodes;
  std::vector<uint32_t> _goalMark;    // search stamp of nodes that are goals of the search
  std::vector<uint32_t> _rowGoal;     // search stamp of rows (z) holding a goal
  std::vector<uint32_t> _columnGoal;  // search stamp of columns (x) holding a goal
  std::vector<OpenKey> _heap;         // open nodes, a binary min-heap
  std::vector<int> _goals;            // scratch for FindPathsTo
  uint32_t _stamp = 0;
  int _expanded = 0;
};

}  // namespace engine
