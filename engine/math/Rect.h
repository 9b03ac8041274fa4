// Rect: an axis-aligned 2D rectangle given by its minimum corner and size, for screen and UI
// space. Depends on glm (engine/math/Glm.h). A value type: any thread may use it.
#pragma once

#include "engine/math/Glm.h"

namespace engine {

// Rectangle from (x, y) spanning width by height; edges are xMin = x, xMax = x + width, etc.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  // The rectangle spanning the two corners given as minimum and maximum edges.
  [[nodiscard]] static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  // Edges.
  [[nodiscard]] constexpr float XMin() const { return x; }
  [[nodiscard]] constexpr float XMax() const { return x + width; }
  [[nodiscard]] constexpr float YMin() const { return y; }
  [[nodiscard]] constexpr float YMax() const { return y + height; }
  // Minimum corner, size and centre.
  [[nodiscard]] Vec2 Position() const { return Vec2(x, y); }
  [[nodiscard]] Vec2 Size() const { return Vec2(width, height); }
  [[nodiscard]] Vec2 Center() const { return Vec2(x + width / 2.0f, y + height / 2.0f); }

  // True when point lies inside; the minimum edges belong to the rectangle, the maximum ones do
  // not, so rectangles that tile a plane never both claim a point on their shared edge.
  [[nodiscard]] bool Contains(Vec2 point) const {
    return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
  }
  // Contains for the x and y of a 3D point (z ignored).
  [[nodiscard]] bool Contains(Vec3 point) const { return Contains(Vec2(point.x, point.y)); }
  // True when the two rectangles share some area.
  [[nodiscard]] bool Overlaps(const Rect& other) const {
    return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() && other.YMin() < YMax();
  }

  // Exact component equality.
  [[nodiscard]] friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
