// Image: fill settings and geometry (quads for simple and linear fills, a fan for radial).
// Depends on Graphic, Sprite. Main thread only.
#include "engine/ui/Image.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace engine::ui {

namespace {

constexpr float kTau = 6.28318530718f;

void PushQuad(std::vector<UiVertex>& out, const Rect& pos, const Rect& uv) {
  const UiVertex bl{{pos.XMin(), pos.YMin()}, {uv.XMin(), uv.YMin()}};
  const UiVertex tl{{pos.XMin(), pos.YMax()}, {uv.XMin(), uv.YMax()}};
  const UiVertex tr{{pos.XMax(), pos.YMax()}, {uv.XMax(), uv.YMax()}};
  const UiVertex br{{pos.XMax(), pos.YMin()}, {uv.XMax(), uv.YMin()}};
  out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

// Where the ray from the rect's centre at `angle` (radians, 0 = +x, counter-clockwise) leaves it.
Vec2 EdgePoint(const Rect& r, float angle) {
  const Vec2 d(std::cos(angle), std::sin(angle));
  const Vec2 half = r.Size() * 0.5f;
  const float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : INFINITY;
  const float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : INFINITY;
  return r.Center() + d * std::min(tx, ty);
}

}  // namespace

void Image::SetFillOrigin(int origin) {
  const int limit = _fillMethod == FillMethod::Radial360 ? 3 : 1;
  if (origin < 0 || origin > limit) {
    throw std::out_of_range(
        fmt::format("fillOrigin: {} is not an origin of this fill method; use 0..{}", origin, limit));
  }
  _fillOrigin = origin;
}

void Image::SetFillAmount(float v) { _fillAmount = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  if (!_sprite) return;
  RectTransform& rt = rectTransform();
  rt.SetAnchorMax(rt.anchorMin());
  rt.SetSizeDelta(_sprite->rect().Size());
}

Rect Image::DrawRect() const {
  const Rect r = rectTransform().rect();
  if (!_preserveAspect || !_sprite || r.width <= 0 || r.height <= 0) return r;
  const Vec2 size = _sprite->rect().Size();
  const float spriteAspect = size.x / size.y;
  const float rectAspect = r.width / r.height;
  Rect fitted = r;
  if (spriteAspect > rectAspect) {
    fitted.height = r.width / spriteAspect;
    fitted.y += (r.height - fitted.height) * rectTransform().pivot().y;
  } else {
    fitted.width = r.height * spriteAspect;
    fitted.x += (r.width - fitted.width) * rectTransform().pivot().x;
  }
  return fitted;
}

std::vector<UiVertex> Image::BuildMesh() const {
  std::vector<UiVertex> out;
  const Rect pos = DrawRect();
  const Rect uv = _sprite ? _sprite->uvRect() : Rect{0, 0, 1, 1};
  if (pos.width <= 0 || pos.height <= 0) return out;
  if (_type == Type::Simple) {
    PushQuad(out, pos, uv);
    return out;
  }
  if (_fillAmount <= 0.0f) return out;
  if (_fillMethod != FillMethod::Radial360) {
    // Linear fills cut the quad and its texture coordinates at the same fraction.
    const int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
    Rect p = pos;
    Rect t = uv;
    float* pSize = axis == 0 ? &p.width : &p.height;
    float* tSize = axis == 0 ? &t.width : &t.height;
    float* pStart = axis == 0 ? &p.x : &p.y;
    float* tStart = axis == 0 ? &t.x : &t.y;
    const float keptP = *pSize * _fillAmount;
    const float keptT = *tSize * _fillAmount;
    if (_fillOrigin == 1) {
      *pStart += *pSize - keptP;
      *tStart += *tSize - keptT;
    }
    *pSize = keptP;
    *tSize = keptT;
    PushQuad(out, p, t);
    return out;
  }
  // Radial: a fan from the centre, starting towards the origin side and sweeping fillAmount
  // of a turn. Angles are measured in the unit square stretched over the rect (as the fill
  // looks on a square sprite), so the filled share of the area equals fillAmount; the
  // square's corners are breakpoints so the outline follows the edges.
  constexpr std::array<float, 4> kStart = {-kTau / 4, 0.0f, kTau / 4, kTau / 2};  // bottom, right, top, left
  const float start = kStart[static_cast<size_t>(_fillOrigin)];
  const float sign = _fillClockwise ? -1.0f : 1.0f;
  const float sweep = _fillAmount * kTau;
  std::vector<float> steps{0.0f};
  for (float corner : {kTau / 8, 3 * kTau / 8, 5 * kTau / 8, 7 * kTau / 8}) {
    const float along = std::fmod((corner - start) * sign + 2 * kTau, kTau);
    if (along > 0.0f && along < sweep) steps.push_back(along);
  }
  steps.push_back(sweep);
  std::sort(steps.begin(), steps.end());
  const Rect unit{0, 0, 1, 1};
  auto vertex = [&](Vec2 f) { return UiVertex{pos.Position() + f * pos.Size(), uv.Position() + f * uv.Size()}; };
  const UiVertex centre = vertex(unit.Center());
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    const UiVertex a = vertex(EdgePoint(unit, start + sign * steps[i]));
    const UiVertex b = vertex(EdgePoint(unit, start + sign * steps[i + 1]));
    out.insert(out.end(), {centre, a, b});
  }
  return out;
}

}  // namespace engine::ui
