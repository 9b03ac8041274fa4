// Path: the result of a path request — the points to walk from start to end, or an error
// with its reason. Depends on engine/math. A value filled on the main thread before delivery.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Glm.h"
#include "engine/nav/GridGraph.h"

namespace engine {

struct Path {
  // True when no path was found; errorLog then says why and vectorPath is empty.
  bool error = false;
  std::string errorLog;
  // World points from the node nearest the start to the node nearest the end, one per node.
  std::vector<Vec3> vectorPath;
  // The grid nodes behind vectorPath, in the same order.
  std::vector<GridCoord> nodes;
  // The points the request asked for.
  Vec3 startPoint{0.0f};
  Vec3 endPoint{0.0f};
};

// Paths are handed around by shared handle: the one delivered to a callback may be kept. Once
// no handle holds a delivered path any more, the navigation system reuses it for a later
// answer, so keep the handle (not a weak one or a raw pointer) for as long as the path is read.
using PathPtr = std::shared_ptr<Path>;

}  // namespace engine
