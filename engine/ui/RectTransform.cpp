// RectTransform: anchor layout, offsets and corners.
// Depends on engine/core Transform. Main thread only.
#include "engine/ui/RectTransform.h"

#include <utility>
#include <vector>

namespace engine::ui {

namespace {

// Records each rect's anchored position before its children's. A child with a plain Transform ends
// that branch, and nothing is lost: a rect below it is laid out against a zero ParentRect, which
// no change up here alters.
void CollectAnchored(RectTransform& rt, std::vector<std::pair<RectTransform*, Vec2>>& out) {
  out.emplace_back(&rt, rt.anchoredPosition());
  for (int i = 0; i < rt.ChildCount(); ++i)
    if (auto* child = dynamic_cast<RectTransform*>(&rt.GetChild(i))) CollectAnchored(*child, out);
}

}  // namespace

// The list holds raw pointers, so `change` must not destroy any rect in this subtree.
void RectTransform::Relayout(const std::function<void()>& change) {
  std::vector<std::pair<RectTransform*, Vec2>> anchored;
  // Must run before change(): anchoredPosition() is derived from the local position, anchors,
  // pivot and parent rect, so reading it afterwards would give an already shifted value.
  CollectAnchored(*this, anchored);
  change();
  // Parents come before children, so each child is placed against its parent's new rect.
  for (auto& [rt, position] : anchored) rt->SetAnchoredPosition(position);
}

Rect RectTransform::ParentRect() const {
  if (const auto* parent = dynamic_cast<const RectTransform*>(Parent())) return parent->rect();
  return Rect{};
}

Vec2 RectTransform::AnchorReference() const {
  const Rect parent = ParentRect();
  // The pivot picks the point between the anchors. With anchors 0 and 1, pivot 0.25 and a parent
  // spanning -100..100, the reference is -100 + 200 * 0.25 = -50.
  const Vec2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
  return parent.Position() + parent.Size() * anchor;
}

Vec2 RectTransform::anchoredPosition() const { return Vec2(LocalPosition()) - AnchorReference(); }

void RectTransform::SetAnchoredPosition(Vec2 v) {
  const Vec2 p = AnchorReference() + v;
  // Layout is two-dimensional, so z keeps whatever value it had.
  SetLocalPosition(Vec3(p.x, p.y, LocalPosition().z));
}

void RectTransform::SetAnchorMin(Vec2 v) {
  Relayout([&] { _anchorMin = v; });
}
void RectTransform::SetAnchorMax(Vec2 v) {
  Relayout([&] { _anchorMax = v; });
}
void RectTransform::SetPivot(Vec2 v) {
  Relayout([&] { _pivot = v; });
}
void RectTransform::SetSizeDelta(Vec2 v) {
  Relayout([&] { _sizeDelta = v; });
}

Rect RectTransform::rect() const {
  // A parent 800 wide with anchors 0.25 and 0.75 and a size delta of -20 gives 800 * 0.5 - 20 =
  // 380; a centred pivot then puts the left edge at -190.
  const Vec2 size = ParentRect().Size() * (_anchorMax - _anchorMin) + _sizeDelta;
  return Rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - _sizeDelta * _pivot; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + _sizeDelta * (Vec2(1.0f) - _pivot); }

void RectTransform::SetOffsetMin(Vec2 v) {
  const Vec2 offset = v - offsetMin();
  // Moves the pivot just enough to hold the upper-right corner still. With size delta 100, pivot
  // 0.5 and position 0, changing offsetMin from -50 to -30 gives offset 20, position 10 and size
  // delta 80, so offsetMax stays 50.
  const Vec2 position = anchoredPosition() + offset * (Vec2(1.0f) - _pivot);
  SetSizeDelta(_sizeDelta - offset);
  SetAnchoredPosition(position);
}

void RectTransform::SetOffsetMax(Vec2 v) {
  const Vec2 offset = v - offsetMax();
  // Mirror of SetOffsetMin: the lower-left corner stays, so the pivot moves by its own share of
  // the growth.
  const Vec2 position = anchoredPosition() + offset * _pivot;
  SetSizeDelta(_sizeDelta + offset);
  SetAnchoredPosition(position);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int a = static_cast<int>(axis);
  Vec2 delta = _sizeDelta;
  // Solves rect()'s size formula for the size delta. For size 300 in a parent 800 wide with
  // anchors 0 and 0.5, the delta is 300 - 400 = -100.
  delta[a] = size - ParentRect().Size()[a] * (_anchorMax[a] - _anchorMin[a]);
  SetSizeDelta(delta);
}

std::array<Vec3, 4> RectTransform::LocalCorners() const {
  const Rect r = rect();
  return {Vec3(r.XMin(), r.YMin(), 0.0f), Vec3(r.XMin(), r.YMax(), 0.0f), Vec3(r.XMax(), r.YMax(), 0.0f),
          Vec3(r.XMax(), r.YMin(), 0.0f)};
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  std::array<Vec3, 4> corners = LocalCorners();
  const Mat4 m = LocalToWorldMatrix();
  for (Vec3& c : corners) c = Vec3(m * Vec4(c, 1.0f));
  return corners;
}

}  // namespace engine::ui
