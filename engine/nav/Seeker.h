// Seeker: a behaviour that asks for paths on behalf of its object. Requests are answered
// asynchronously: the callback runs on the main thread during the navigation system's update
// of a later frame, never inside StartPath. Depends on NavSystem, Path. Main thread only.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/nav/Path.h"

namespace engine {

// Receives the finished path (check its error flag); the handle may be kept.
using PathCallback = std::function<void(const PathPtr& path)>;

class Seeker : public Behaviour {
 public:
  // Requests a path from start to end on the active AstarPath. A request still pending from
  // this seeker is replaced: its callback never runs. The request is dropped when the seeker is
  // disabled, deactivated or destroyed before delivery. Throws std::logic_error when the seeker
  // is not active and enabled, std::invalid_argument for an empty callback.
  void StartPath(const Vec3& start, const Vec3& end, PathCallback callback);
  // Drops the pending request, if any (its callback never runs).
  void CancelCurrentPathRequest();
  // True when no request of this seeker is waiting for delivery.
  [[nodiscard]] bool IsDone() const { return _pendingRequest == 0; }
  // The last path delivered to this seeker (null before the first).
  [[nodiscard]] const PathPtr& GetCurrentPath() const { return _lastPath; }

  void OnDisable() override;

 private:
  friend class NavSystem;
  uint64_t _pendingRequest = 0;  // id of the request waiting in the nav system, 0 when none
  PathPtr _lastPath;
};

}  // namespace engine
