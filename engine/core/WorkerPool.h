// WorkerPool: the threads that run the bodies of tasks that switch to a worker. The pool owns
// its threads (at least one, started when work first arrives), so a hop always makes progress
// whatever the CPU count or the parallelism the jobs' pool was given; idle threads sleep on a
// condition variable. Depends on the standard library and Log. Run from any thread; WaitIdle
// from any thread but one of the pool's own.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
 public:
  // A pool of at most `maxThreads` threads (clamped to at least one).
  explicit WorkerPool(int maxThreads = DefaultThreadCount());
  // Runs what is queued, then joins the threads.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues an action for a worker; an exception it throws goes to the exception log.
  void Run(std::function<void()> action);
  // Blocks until nothing is queued or running, work queued by running work included. A
  // logic error on one of the pool's own threads, which would wait for itself.
  void WaitIdle();
  // Threads started so far (never more than the maximum).
  [[nodiscard]] int ThreadCount() const;
  // One thread per spare CPU, at least one, at most four: hops are hand-offs, not bulk work.
  [[nodiscard]] static int DefaultThreadCount();

 private:
  void WorkerLoop();
  [[nodiscard]] bool OnOwnThread() const;

  const int _maxThreads;
  mutable std::mutex _mutex;
  std::condition_variable _wake;  // work queued, or stopping
  std::condition_variable _idle;  // the last running action ended with nothing queued
  std::deque<std::function<void()>> _queue;
  std::vector<std::thread> _threads;
  int _sleeping = 0;
  int _running = 0;
  bool _stopping = false;
};

}  // namespace engine
