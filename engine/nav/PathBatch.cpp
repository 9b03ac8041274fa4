// PathBatch: grouping of a frame's searches by graph and end node, and the parallel run over
// the groups with one pathfinder per slot. Depends on GridPathfinder, oneTBB. Add and Run on
// one thread; units run on workers and on the caller while it waits.
#include "engine/nav/PathBatch.h"

#include <algorithm>
#include <functional>
#include <span>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include "engine/nav/GridPathfinder.h"

namespace engine {

struct PathBatch::Finders {
  // Slot k's pathfinder; slot 0's also answers Add's searches and single-unit runs, on the
  // calling thread while no slot runs. Grown on the calling thread only, before a run.
  std::vector<std::unique_ptr<GridPathfinder>> slots;

  GridPathfinder& Slot(size_t k) {
    while (slots.size() <= k) slots.push_back(std::make_unique<GridPathfinder>());
    return *slots[k];
  }
};

namespace {

// The batch pointer inside the loop body, which oneTBB copies from thread to thread in memory
// a race detector cannot follow; relaxed atomics make those copies visible to it (on x86 and
// ARM a plain load and store). The batch's own hand-off atomics then order the work itself.
class BatchPointer {
 public:
  explicit BatchPointer(PathBatch* batch) { Store(batch); }
  BatchPointer(const BatchPointer& other) { Store(other.Get()); }
  BatchPointer& operator=(const BatchPointer& other) {
    Store(other.Get());
    return *this;
  }
  [[nodiscard]] PathBatch* Get() const {
    return std::atomic_ref<PathBatch* const>(_batch).load(std::memory_order_relaxed);
  }

 private:
  void Store(PathBatch* batch) { std::atomic_ref<PathBatch*>(_batch).store(batch, std::memory_order_relaxed); }
  PathBatch* _batch;
};

}  // namespace

PathBatch::PathBatch() : _finders(std::make_unique<Finders>()) {}

PathBatch::~PathBatch() = default;

void PathBatch::Add(const GridGraph& graph, const Vec3& start, const Vec3& end, Path& path) {
  path.startPoint = start;
  path.endPoint = end;
  const std::optional<GridCoord> from = graph.NearestWalkableNode(start);
  const std::optional<GridCoord> to = graph.NearestWalkableNode(end);
  if (!from || !to) {
    // The same answer a search of its own gives; nothing to search.
    _finders->Slot(0).FindPath(graph, start, end, path);
    return;
  }
  _items.push_back({&graph, *from, *to, graph.Index(*to), &path});
}

int PathBatch::FinderCount() const { return static_cast<int>(_finders->slots.size()); }

void PathBatch::RunUnit(const Unit& unit, GridPathfinder& finder) {
  if (unit.shared) {
    const size_t begin = static_cast<size_t>(unit.begin);
    const size_t count = static_cast<size_t>(unit.end - unit.begin);
    const Item& first = _items[static_cast<size_t>(_order[begin])];
    finder.FindPathsTo(*first.graph, std::span<const GridCoord>(_orderedFrom).subspan(begin, count), first.to,
                       std::span<Path* const>(_orderedPaths).subspan(begin, count));
    return;
  }
  for (int k = unit.begin; k < unit.end; ++k) {
    const Item& item = _items[static_cast<size_t>(_order[static_cast<size_t>(k)])];
    finder.FindPath(*item.graph, item.from, item.to, *item.path);
  }
}

void PathBatch::RunSlot(int slot, int units) {
  GridPathfinder& finder = *_finders->slots[static_cast<size_t>(slot)];
  RunUnit(_units[static_cast<size_t>(slot)], finder);
  for (int u = _nextUnit.fetch_add(1, std::memory_order_relaxed); u < units;
       u = _nextUnit.fetch_add(1, std::memory_order_relaxed))
    RunUnit(_units[static_cast<size_t>(u)], finder);
}

void PathBatch::Run() {
  if (_items.empty()) return;
  const int count = static_cast<int>(_items.size());
  _order.resize(_items.size());
  for (int i = 0; i < count; ++i) _order[static_cast<size_t>(i)] = i;
  std::sort(_order.begin(), _order.end(), [this](int a, int b) {
    const Item& x = _items[static_cast<size_t>(a)];
    const Item& y = _items[static_cast<size_t>(b)];
    if (x.graph != y.graph) return std::less<const GridGraph*>()(x.graph, y.graph);
    if (x.goal != y.goal) return x.goal < y.goal;
    return a < b;
  });
  _orderedFrom.clear();
  _orderedPaths.clear();
  for (const int i : _order) {
    _orderedFrom.push_back(_items[static_cast<size_t>(i)].from);
    _orderedPaths.push_back(_items[static_cast<size_t>(i)].path);
  }
  _units.clear();
  for (int begin = 0; begin < count;) {
    const Item& head = _items[static_cast<size_t>(_order[static_cast<size_t>(begin)])];
    int end = begin + 1;
    while (end < count) {
      const Item& next = _items[static_cast<size_t>(_order[static_cast<size_t>(end)])];
      if (next.graph != head.graph || next.goal != head.goal) break;
      ++end;
    }
    if (end - begin >= kShareFrom) {
      _units.push_back({begin, end, true});
    } else {
      for (int k = begin; k < end; ++k) _units.push_back({k, k + 1, false});
    }
    begin = end;
  }

  // Forget the requests even when a search throws, so a later Run starts clean.
  struct Forget {
    PathBatch& batch;
    ~Forget() { batch._items.clear(); }
  } forget{*this};

  if (_units.size() == 1) {
    RunUnit(_units.front(), _finders->Slot(0));
    return;
  }
  const int units = static_cast<int>(_units.size());
  // Every slot runs at least its own unit, so the slots that exist (and the scratch memory they
  // hold) follow from the unit count and the concurrency alone; the rest of the units go to
  // whichever slot is free first.
  const int slots = std::min(units, std::max(1, tbb::this_task_arena::max_concurrency()));
  (void)_finders->Slot(static_cast<size_t>(slots - 1));
  _nextUnit.store(slots, std::memory_order_relaxed);
  _published.fetch_add(1, std::memory_order_release);
  BatchPointer pointer(this);
  try {
    tbb::parallel_for(tbb::blocked_range<int>(0, slots, 1), [pointer, units](const tbb::blocked_range<int>& r) {
      PathBatch* batch = pointer.Get();
      (void)batch->_published.load(std::memory_order_acquire);
      struct Done {
        PathBatch* batch;
        ~Done() { batch->_finished.fetch_add(1, std::memory_order_release); }
      } done{batch};
      for (int slot = r.begin(); slot < r.end(); ++slot) batch->RunSlot(slot, units);
    });
  } catch (...) {
    (void)_finished.load(std::memory_order_acquire);
    throw;
  }
  (void)_finished.load(std::memory_order_acquire);
}

}  // namespace engine
