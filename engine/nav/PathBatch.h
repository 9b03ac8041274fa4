// PathBatch: the path searches of one frame, run together — requests that end on the same
// node of the same graph share one search out of that end, and the searches run on the worker
// pool (oneTBB) while the calling thread helps. Results are pure functions of the requests and
// the graphs, so they do not depend on the thread count or on timing. The searches' scratch
// arrays (as large as the graph) belong to slots of the run, not to threads: a run of U units
// uses min(U, the arena's concurrency) of them, so the memory held is what the busiest frame
// needed on this machine, not a count of the worker threads that ever happened to help. Depends on
// GridPathfinder, GridGraph, Path. Add and Run from one thread (the main thread); the graphs
// must not change while Run runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/nav/GridGraph.h"
#include "engine/nav/Path.h"

namespace engine {

class GridPathfinder;

class PathBatch {
 public:
  // Requests to one end node that share a search when there are at least this many: fewer
  // are searched one by one, in parallel.
  static constexpr int kShareFrom = 4;

  PathBatch();
  ~PathBatch();
  PathBatch(const PathBatch&) = delete;
  PathBatch& operator=(const PathBatch&) = delete;

  // Adds a search on the graph from the walkable node nearest to start to the one nearest to
  // end. `path` gets the answer (as GridPathfinder::FindPath gives it) when Run returns; the
  // graph and the path must outlive Run. A graph with no walkable node answers at once.
  void Add(const GridGraph& graph, const Vec3& start, const Vec3& end, Path& path);
  // Searches everything added, then forgets it. An exception of a search (out of memory)
  // propagates once the workers have stopped; paths it did not reach are left unanswered.
  void Run();
  // Searches added and not yet run.
  [[nodiscard]] int Size() const { return static_cast<int>(_items.size()); }
  // Pathfinders (each with scratch arrays as large as the graphs it searched) the batch holds.
  [[nodiscard]] int FinderCount() const;

 private:
  struct Item {
    const GridGraph* graph;
    GridCoord from;
    GridCoord to;
    int goal;  // node index of `to`
    Path* path;
  };
  // A run of `_order` answered by one task: a shared search, or searches of their own.
  struct Unit {
    int begin;
    int end;
    bool shared;
  };
  struct Finders;

  void RunUnit(const Unit& unit, GridPathfinder& finder);
  // One slot of a parallel run: its own unit, then units nobody has taken yet.
  void RunSlot(int slot, int units);

  std::vector<Item> _items;
  std::vector<int> _order;  // item indices grouped by graph and end node
  std::vector<Unit> _units;
  std::vector<GridCoord> _orderedFrom;  // the items' starts and paths in `_order`
  std::vector<Path*> _orderedPaths;
  std::unique_ptr<Finders> _finders;  // one pathfinder per slot
  // Hand-offs between the calling thread and the workers, as atomics a race detector sees.
  std::atomic<uint64_t> _published{0};
  std::atomic<int> _finished{0};
  std::atomic<int> _nextUnit{0};  // the first unit no slot has taken yet
};

}  // namespace engine
