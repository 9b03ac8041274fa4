// RectTransform: the transform of a UI object — a rectangle laid out against its parent's
// rectangle by anchors, pivot, anchored position and size delta. The object's local position
// is the truth: the anchored position is read from it, so moving the transform (for example
// SetPosition to a screen point) and setting the anchored position agree.
// Depends on engine/core Transform. Main thread only.
#pragma once

#include <array>
#include <functional>

#include "engine/core/Transform.h"
#include "engine/math/Glm.h"
#include "engine/math/Rect.h"

namespace engine::ui {

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  // Anchors: corners of the parent's rect (0..1 each) the rect's corners follow.
  [[nodiscard]] Vec2 anchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vec2 v);
  [[nodiscard]] Vec2 anchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vec2 v);
  // The point of the rect (0..1 of its size) that sits at the local position.
  [[nodiscard]] Vec2 pivot() const { return _pivot; }
  void SetPivot(Vec2 v);
  // Pivot position relative to the anchor reference point.
  [[nodiscard]] Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 v);
  // Size relative to the distance between the anchors.
  [[nodiscard]] Vec2 sizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vec2 v);
  // Lower-left corner relative to the lower-left anchor / upper-right relative to the upper-right.
  [[nodiscard]] Vec2 offsetMin() const;
  void SetOffsetMin(Vec2 v);
  [[nodiscard]] Vec2 offsetMax() const;
  void SetOffsetMax(Vec2 v);
  // Sets the size along an axis with the current anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in local space (the pivot at the origin).
  [[nodiscard]] Rect rect() const;
  // Corners in local space / world space: bottom-left, top-left, top-right, bottom-right.
  [[nodiscard]] std::array<Vec3, 4> LocalCorners() const;
  void GetWorldCorners(std::array<Vec3, 4>& corners) const { corners = WorldCorners(); }
  [[nodiscard]] std::array<Vec3, 4> WorldCorners() const;
  // World position of the pivot (the transform's position).
  [[nodiscard]] Vec3 WorldPivot() const { return Position(); }

  // The parent's rect in its local space; a zero rect at the origin when the parent is not a
  // RectTransform (or there is none).
  [[nodiscard]] Rect ParentRect() const;

 private:
  friend class Canvas;
  // Where the anchored position is measured from, in the parent's local space.
  [[nodiscard]] Vec2 AnchorReference() const;
  // Applies a change to this rect's layout while every rect below it (and this one) keeps
  // its anchored position, as anchored layouts do.
  void Relayout(const std::function<void()>& change);

  Vec2 _anchorMin{0.5f, 0.5f};
  Vec2 _anchorMax{0.5f, 0.5f};
  Vec2 _pivot{0.5f, 0.5f};
  Vec2 _sizeDelta{100.0f, 100.0f};
};

}  // namespace engine::ui
