// NavSystem: the setup list and the request queue, answered one frame after the request.
// Depends on AstarPath, Seeker, Log, Time. Main thread only.
#include "engine/nav/NavSystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/AstarPath.h"

namespace engine {

void NavSystem::Register(AstarPath& setup) {
  Unregister(setup);
  _setups.push_back(&setup);
}

void NavSystem::Unregister(AstarPath& setup) { std::erase(_setups, &setup); }

uint64_t NavSystem::Enqueue(Seeker& seeker, const Vec3& start, const Vec3& end, PathCallback callback) {
  if (seeker._pendingRequest != 0) Cancel(seeker._pendingRequest);
  const uint64_t id = _nextId++;
  _requests.push_back({id, Ref<Seeker>(&seeker), start, end, std::move(callback), Time::FrameCount()});
  return id;
}

void NavSystem::Cancel(uint64_t request) {
  std::erase_if(_requests, [request](const Request& r) { return r.id == request; });
}

void NavSystem::OnUpdate() {
  const int frame = Time::FrameCount();
  std::vector<Request> due;
  auto firstLater =
      std::stable_partition(_requests.begin(), _requests.end(), [frame](const Request& r) { return r.frame < frame; });
  due.assign(std::make_move_iterator(_requests.begin()), std::make_move_iterator(firstLater));
  _requests.erase(_requests.begin(), firstLater);

  for (Request& request : due) {
    // A callback that ran before may have replaced, cancelled or disabled this one's seeker.
    Seeker* seeker = request.seeker.Get();
    if (seeker == nullptr || seeker->_pendingRequest != request.id || !seeker->IsActiveAndEnabled()) continue;
    PathPtr path;
    if (AstarPath* setup = Active()) {
      path = setup->FindPath(request.start, request.end);
    } else {
      path = std::make_shared<Path>();
      path->startPoint = request.start;
      path->endPoint = request.end;
      path->error = true;
      path->errorLog = "no AstarPath is enabled; add one to the scene before requesting paths";
    }
    seeker->_pendingRequest = 0;
    seeker->_lastPath = path;
    try {
      request.callback(path);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
}

}  // namespace engine
