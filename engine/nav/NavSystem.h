// NavSystem: the navigation module's world system — it knows the enabled AstarPath setups and
// answers seekers' path requests in its update of the frame after the request, in request
// order. The searches of a frame run together on the worker pool before the first callback;
// the callbacks run on the main thread. Depends on WorldSystem, AstarPath, PathBatch, Seeker.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"
#include "engine/nav/PathBatch.h"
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
  // others still run. A request whose setup a callback before it switched, or whose graphs it
  // changed, is searched again on the setup as it is then.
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
  // The seeker of a request still waiting for exactly this answer, or null.
  [[nodiscard]] static Seeker* Waiting(const Request& request);
  // A path to answer into: a recycled one that nobody holds any more, or a new one.
  [[nodiscard]] PathPtr AcquirePath();
  // Keeps the path for reuse when this handle is its last.
  void ReleasePath(PathPtr path);
  // Answers the request synchronously on the setup (an error path when there is none).
  static void Search(AstarPath* setup, const Request& request, Path& path);

  std::vector<AstarPath*> _setups;
  std::vector<Request> _requests;
  uint64_t _nextId = 1;
  // The frame's answering, kept between frames so that their storage is reused.
  std::vector<Request> _due;
  std::vector<PathPtr> _answers;  // one per due request; null for one no longer waiting
  std::vector<PathPtr> _spare;
  PathBatch _batch;
};

}  // namespace engine
