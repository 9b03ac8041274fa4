// WorkerPool: a queue, sleeping threads started on demand and the idle wait. Depends on Log.
// Any thread, except that WaitIdle refuses the pool's own threads.
#include "engine/core/WorkerPool.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

WorkerPool::WorkerPool(int maxThreads) : _maxThreads(std::max(1, maxThreads)) {}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  // Threads leave only once the queue is empty, so nothing queued is lost.
  for (std::thread& t : _threads) t.join();
}

int WorkerPool::DefaultThreadCount() {
  const int cpus = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cpus - 1, 1, 4);
}

void WorkerPool::Run(std::function<void()> action) {
  {
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(action));
    // A sleeping thread takes it; otherwise another thread joins while the maximum allows.
    // While stopping, the threads still running drain the queue before they leave.
    if (!_stopping && _sleeping == 0 && static_cast<int>(_threads.size()) < _maxThreads) {
      try {
        _threads.emplace_back([this] { WorkerLoop(); });
      } catch (...) {
        // With no thread at all the action would wait forever: hand the failure back.
        if (_threads.empty()) {
          _queue.pop_back();
          throw;
        }
      }
    }
  }
  _wake.notify_one();
}

void WorkerPool::WaitIdle() {
  std::unique_lock lock(_mutex);
  if (OnOwnThread())
    throw std::logic_error("a worker cannot wait for its own pool to go idle; switch to the main thread first");
  _idle.wait(lock, [this] { return _queue.empty() && _running == 0; });
}

int WorkerPool::ThreadCount() const {
  std::lock_guard lock(_mutex);
  return static_cast<int>(_threads.size());
}

bool WorkerPool::OnOwnThread() const {
  const auto self = std::this_thread::get_id();
  return std::any_of(_threads.begin(), _threads.end(), [self](const std::thread& t) { return t.get_id() == self; });
}

void WorkerPool::WorkerLoop() {
  std::unique_lock lock(_mutex);
  for (;;) {
    if (_queue.empty()) {
      if (_stopping) return;
      ++_sleeping;
      _wake.wait(lock, [this] { return !_queue.empty() || _stopping; });
      --_sleeping;
      continue;
    }
    std::function<void()> action = std::move(_queue.front());
    _queue.pop_front();
    ++_running;
    lock.unlock();
    try {
      if (action) action();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
    // Whatever the action captured goes before the pool can be seen idle.
    action = nullptr;
    lock.lock();
    --_running;
    if (_running == 0 && _queue.empty()) _idle.notify_all();
  }
}

}  // namespace engine
