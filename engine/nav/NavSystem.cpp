// NavSystem: the setup list and the request queue, searched as one batch and answered one
// frame after the request; delivered paths are recycled once nobody holds them. Depends on
// AstarPath, PathBatch, Seeker, Log, Time. Main thread only.
#include "engine/nav/NavSystem.h"

#include <algorithm>
#include <exception>
#include <utility>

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

Seeker* NavSystem::Waiting(const Request& request) {
  Seeker* seeker = request.seeker.Get();
  if (seeker == nullptr || seeker->_pendingRequest != request.id || !seeker->IsActiveAndEnabled()) return nullptr;
  return seeker;
}

PathPtr NavSystem::AcquirePath() {
  if (_spare.empty()) return std::make_shared<Path>();
  PathPtr path = std::move(_spare.back());
  _spare.pop_back();
  return path;
}

void NavSystem::ReleasePath(PathPtr path) {
  // Only this system hands paths out, on this thread, so a count of one means no other handle.
  if (path != nullptr && path.use_count() == 1) _spare.push_back(std::move(path));
}

void NavSystem::Search(AstarPath* setup, const Request& request, Path& path) {
  if (setup != nullptr) {
    setup->FindPath(request.start, request.end, path);
    return;
  }
  path.startPoint = request.start;
  path.endPoint = request.end;
  path.vectorPath.clear();
  path.nodes.clear();
  path.error = true;
  path.errorLog = "no AstarPath is enabled; add one to the scene before requesting paths";
}

void NavSystem::OnUpdate() {
  const int frame = Time::FrameCount();
  _due.clear();
  size_t kept = 0;
  for (size_t i = 0; i < _requests.size(); ++i) {
    if (_requests[i].frame < frame) {
      _due.push_back(std::move(_requests[i]));
    } else {
      if (kept != i) _requests[kept] = std::move(_requests[i]);
      ++kept;
    }
  }
  _requests.erase(_requests.begin() + static_cast<std::ptrdiff_t>(kept), _requests.end());
  if (_due.empty()) return;

  // Search everything still waiting now, all at once; the graphs cannot change meanwhile.
  AstarPath* const setup = Active();
  const uint64_t revision = setup != nullptr ? setup->Revision() : 0;
  _answers.clear();
  for (const Request& request : _due) {
    PathPtr path;
    if (Waiting(request) != nullptr) {
      path = AcquirePath();
      if (setup != nullptr) {
        setup->AddToBatch(_batch, request.start, request.end, *path);
      } else {
        Search(nullptr, request, *path);
      }
    }
    _answers.push_back(std::move(path));
  }
  _batch.Run();

  for (size_t i = 0; i < _due.size(); ++i) {
    Request& request = _due[i];
    PathPtr path = std::move(_answers[i]);
    // A callback that ran before may have replaced, cancelled or disabled this one's seeker,
    // or switched the setup or rescanned its graphs, which the batch did not see.
    Seeker* seeker = Waiting(request);
    if (seeker == nullptr) {
      ReleasePath(std::move(path));
      continue;
    }
    AstarPath* now = Active();
    if (path == nullptr || now != setup || (now != nullptr && now->Revision() != revision)) {
      if (path == nullptr) path = AcquirePath();
      Search(now, request, *path);
    }
    seeker->_pendingRequest = 0;
    PathPtr previous = std::exchange(seeker->_lastPath, path);
    try {
      request.callback(path);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
    path.reset();
    ReleasePath(std::move(previous));
  }
  _answers.clear();
  _due.clear();
}

}  // namespace engine
