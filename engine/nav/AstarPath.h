// AstarPath: the scene's pathfinding setup — its grid graphs, their scan, and synchronous path
// searches; the enabled instance is the active one that seekers use. Depends on GridGraph,
// GridPathfinder, NavSystem. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/GridGraph.h"
#include "engine/nav/GridPathfinder.h"
#include "engine/nav/Path.h"
#include "engine/nav/PathBatch.h"

namespace engine {

class AstarPath : public Behaviour {
 public:
  // The most recently enabled setup that is still enabled; null when none is.
  [[nodiscard]] static AstarPath* Active();

  // Adds an empty grid graph (set its dimensions, then scan) and returns it.
  GridGraph& AddGridGraph();
  [[nodiscard]] int GraphCount() const { return static_cast<int>(_graphs.size()); }
  // The graph at the index, in the order added; out of range is an error.
  [[nodiscard]] GridGraph& Graph(int index);
  [[nodiscard]] const GridGraph& Graph(int index) const;

  // Scans every graph against the physics world as it is now.
  void Scan();

  // Searches at once, on the graph whose walkable node nearest to start is closest (ties: the
  // first added). Seekers use this when they deliver; callers that need the answer in this
  // frame may too.
  [[nodiscard]] PathPtr FindPath(const Vec3& start, const Vec3& end);
  // The same search, answered into an existing path (its vectors keep their capacity).
  void FindPath(const Vec3& start, const Vec3& end, Path& path);
  // Queues the same search in a batch (the graph is chosen now); `path` is answered by the
  // batch's Run, or at once when no graph has a walkable node.
  void AddToBatch(PathBatch& batch, const Vec3& start, const Vec3& end, Path& path) const;
  // Grows whenever a graph is added or changes in a way a search sees.
  [[nodiscard]] uint64_t Revision() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // The graph a search from start runs on, or null (with the reason in the path).
  [[nodiscard]] const GridGraph* ChooseGraph(const Vec3& start, const Vec3& end, Path& path) const;

  std::vector<std::unique_ptr<GridGraph>> _graphs;
  GridPathfinder _pathfinder;
};

}  // namespace engine
