// PointLevel: the clamped distance and the edit-time placement on the rail. Depends on
// engine/spline Spline. Main thread only.
#include "game/world/PointLevel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void PointLevel::SetCurrentProgress(float value) {
  const engine::Spline* rail = _spline.Get();
  if (rail == nullptr) {
    const engine::Transform* parent = transform().Parent();
    if (parent != nullptr) rail = parent->gameObject().GetComponent<engine::Spline>();
  }
  _currentProgress = rail != nullptr ? std::clamp(value, 0.0f, rail->Length()) : std::max(value, 0.0f);
}

void PointLevel::SnapToRail() {
  engine::Transform* parent = transform().Parent();
  if (parent == nullptr) return;
  if (!_spline) {
    if (auto* rail = parent->gameObject().GetComponent<engine::Spline>()) _spline = engine::Ref<engine::Spline>(rail);
    return;
  }
  const engine::SplineSample sample = _spline->SampleLocal(_currentProgress);
  transform().SetLocalPosition(sample.position);
  transform().SetLocalRotation(sample.rotation);
}

}  // namespace game
