// PointLevel: a marker at a distance along a location's rail (where the train starts, where
// the level's ride ends). Depends on engine/spline Spline. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/spline/Spline.h"

namespace game {

class PointLevel : public engine::Behaviour {
 public:
  // Distance along the rail.
  [[nodiscard]] float CurrentProgress() const { return _currentProgress; }
  // Stores the distance clamped to [0, rail length]; without a rail (neither set nor on the
  // parent) only the lower bound applies, since the length is not known yet.
  void SetCurrentProgress(float value);

  // The rail the marker sits on, or null.
  [[nodiscard]] engine::Spline* Spline() const { return _spline.Get(); }
  // Sets the rail; when unset, the parent's rail bounds the distance.
  void SetSpline(engine::Spline* spline) { _spline = engine::Ref<engine::Spline>(spline); }

  // Edit-time placement, one step as the editor would run it each frame: with no rail set but
  // a parent carrying one, takes that rail and stops; otherwise, when it has a parent and a
  // rail, moves the marker (local position and rotation) to the rail's sample at its distance.
  // Template builders call it; during play nothing does.
  void SnapToRail();

 private:
  float _currentProgress = 0;
  engine::Ref<engine::Spline> _spline;
};

}  // namespace game
