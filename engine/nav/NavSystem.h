// NavSystem: the navigation module's world system — it knows the enabled AstarPath setups and
// answers seekers' path requests in its update of the frame after the request, in request
// order. Depends on WorldSystem, AstarPath, Seeker. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"
#include "engine/nav/Seeker.h"

namespace engine {

class AstarPath;

class NavSystem : public WorldSystem {
 public:
  // The most recently enabled AstarPath still enabled, or null.
  [[nodiscard]] AstarPath* Active() const { return _setups.empty() ? nullptr : _setups.back(); }
  void Register(AstarPath& setup);
  void Unregister(AstarPath& setup);

  // Queues a request of the seeker (replacing its pending one); returns the request id.
  uint64_t Enqueue(Seeker& seeker, const Vec3& start, const Vec3& end, PathCallback callback);
  // Forgets the request with this id.
  void Cancel(uint64_t request);
  // Requests waiting for delivery.
  [[nodiscard]] int PendingCount() const { return static_cast<int>(_requests.size()); }

  // Answers every request made before this frame; a callback's exception is logged and the
  // others still run.
  void OnUpdate() override;

 private:
  struct Request {
    uint64_t id;
    Ref<Seeker> seeker;
    Vec3 start;
    Vec3 end;
    PathCallback callback;
    int frame;
  };
  std::vector<AstarPath*> _setups;
  std::vector<Request> _requests;
  uint64_t _nextId = 1;
};

}  // namespace engine
