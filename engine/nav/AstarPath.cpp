// AstarPath: graph list, scan, graph choice for a search and registration as the active setup.
// Depends on NavSystem, GridPathfinder. Main thread only.
#include "engine/nav/AstarPath.h"

#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"

namespace engine {

// Searches first pick one grid through ChooseGraph, then either run at once on the component's own
// pathfinder or join a caller's batch. When no grid qualifies, the failure is written into the
// path and no search starts. Enabling and disabling the component registers and unregisters it
// with the current world's NavSystem, which is where the active setup is looked up.
AstarPath* AstarPath::Active() {
  if (!World::HasCurrent()) return nullptr;
  const NavSystem* system = World::Current().FindSystem<NavSystem>();
  return system != nullptr ? system->Active() : nullptr;
}

// Graphs are held by pointer, so the returned reference survives later growth of the list.
GridGraph& AstarPath::AddGridGraph() { return *_graphs.emplace_back(std::make_unique<GridGraph>()); }

GridGraph& AstarPath::Graph(int index) {
  return const_cast<GridGraph&>(static_cast<const AstarPath&>(*this).Graph(index));
}

const GridGraph& AstarPath::Graph(int index) const {
  if (index < 0 || index >= GraphCount())
    throw std::out_of_range(fmt::format("graph index {} is outside the {} graphs of '{}'; add a grid graph first",
                                        index, GraphCount(), gameObject().Name()));
  return *_graphs[static_cast<size_t>(index)];
}

void AstarPath::Scan() {
  for (const auto& graph : _graphs) graph->Scan();
}

const GridGraph* AstarPath::ChooseGraph(const Vec3& start, const Vec3& end, Path& path) const {
  const GridGraph* chosen = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& graph : _graphs) {
    const std::optional<GridCoord> node = graph->NearestWalkableNode(start);
    if (!node) continue;
    // Height counts here, though the node lookup ignores it, so stacked grids are told apart: from
    // y = 4, grids at y = 0 and y = 5 score 4 and 1 when the node lies straight above or below.
    const float d = glm::length(graph->NodePosition(*node) - start);
    // Strictly less, so a tie keeps the graph added first.
    if (d < bestDistance) {
      bestDistance = d;
      chosen = graph.get();
    }
  }
  if (chosen == nullptr) {
    path.startPoint = start;
    path.endPoint = end;
    // The path may hold an earlier answer, which must not outlast a failed search.
    path.vectorPath.clear();
    path.nodes.clear();
    path.error = true;
    path.errorLog = _graphs.empty() ? "the pathfinding setup has no graph; add a grid graph and scan it"
                                    : "no graph has a walkable node; set the grid dimensions and scan";
  }
  return chosen;
}

PathPtr AstarPath::FindPath(const Vec3& start, const Vec3& end) {
  auto path = std::make_shared<Path>();
  FindPath(start, end, *path);
  return path;
}

void AstarPath::FindPath(const Vec3& start, const Vec3& end, Path& path) {
  if (const GridGraph* graph = ChooseGraph(start, end, path)) _pathfinder.FindPath(*graph, start, end, path);
}

void AstarPath::AddToBatch(PathBatch& batch, const Vec3& start, const Vec3& end, Path& path) const {
  if (const GridGraph* graph = ChooseGraph(start, end, path)) batch.Add(*graph, start, end, path);
}

uint64_t AstarPath::Revision() const {
  // Graph revisions only grow, so their sum changes whenever one does.
  uint64_t revision = _graphs.size();
  // Starting from the count makes a new graph at revision 0 show: revisions 3 and 5 give 10, and
  // 11 once it is added.
  for (const auto& graph : _graphs) revision += graph->Revision();
  return revision;
}

void AstarPath::OnEnable() { World::Current().System<NavSystem>().Register(*this); }

void AstarPath::OnDisable() { World::Current().System<NavSystem>().Unregister(*this); }

}  // namespace engine
