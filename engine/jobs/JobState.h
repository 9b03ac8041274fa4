// The shared state of one scheduled transform job: the resolved members, the body, the task
// group the workers run in (none for a job run inline) and the completion flags. Depends on
// oneTBB.
// Internal to engine/jobs: created on the main thread, read by workers while the job runs.
#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <optional>

#include <tbb/task_group.h>

#include "engine/jobs/JobMembers.h"
#include "engine/jobs/TransformJob.h"

namespace engine::detail {

struct TransformJobState {
  TransformJobState() = default;
  TransformJobState(const TransformJobState&) = delete;
  TransformJobState& operator=(const TransformJobState&) = delete;
  // A job nobody completed is still waited for, so workers never outlive their state.
  ~TransformJobState();

  // Main thread: waits for the workers, releases the members and the body, and returns the
  // body's first exception (once).
  std::exception_ptr Wait();

  std::shared_ptr<const JobMembers> members;
  int count = 0;
  TransformRangeBody body;
  int batchSize = 1;
  int frame = 0;
  // Present while the job runs on the workers; a job run inline never had one.
  std::optional<tbb::task_group> group;
  std::atomic<bool> finished{false};
  std::exception_ptr error;
  bool waited = false;     // main thread: Wait ran
  bool completed = false;  // main thread: Complete was called or the engine completed it
};

}  // namespace engine::detail
