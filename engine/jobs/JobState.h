// The shared state of one scheduled transform job: the resolved transforms, the body, the
// task group the workers run in and the completion flags. Depends on oneTBB.
// Internal to engine/jobs: created on the main thread, read by workers while the job runs.
#pragma once

#include <atomic>
#include <exception>
#include <vector>

#include <tbb/task_group.h>

#include "engine/jobs/TransformJob.h"

namespace engine::detail {

struct TransformJobState {
  TransformJobState() = default;
  TransformJobState(const TransformJobState&) = delete;
  TransformJobState& operator=(const TransformJobState&) = delete;
  // A job nobody completed is still waited for, so workers never outlive their state.
  ~TransformJobState();

  // Main thread: waits for the workers; returns the body's first exception (once).
  std::exception_ptr Wait();

  std::vector<Transform*> transforms;
  TransformRangeBody body;
  int batchSize = 1;
  int frame = 0;
  tbb::task_group group;
  // Published before the workers start and acquired by each work item: the job's inputs were
  // written on the main thread before scheduling.
  std::atomic<bool> published{false};
  // Work items that have finished (release), read by the main thread after the wait (acquire).
  std::atomic<int> itemsDone{0};
  std::atomic<bool> finished{false};
  std::exception_ptr error;
  bool waited = false;     // main thread: Wait ran
  bool completed = false;  // main thread: Complete was called or the engine completed it
};

}  // namespace engine::detail
