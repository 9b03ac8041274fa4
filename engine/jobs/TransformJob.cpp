// Scheduling of transform jobs: a task group runs a tbb::parallel_for over blocked ranges of
// the array so Schedule returns at once and Complete waits. Depends on oneTBB, JobsSystem.
// Schedule: main thread only; the range bodies run on workers.
#include "engine/jobs/TransformJob.h"

#include <stdexcept>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/jobs/JobState.h"
#include "engine/jobs/JobsSystem.h"

namespace engine {

namespace detail {

JobHandle ScheduleRanges(TransformAccessArray& transforms, TransformRangeBody body) {
  const bool tracked = World::HasCurrent();
  if (tracked && !World::IsMainThread())
    throw std::logic_error("transform jobs are scheduled from the main thread; post the work to it first");
  auto state = std::make_shared<TransformJobState>();
  state->transforms = transforms.BeginJob(state);
  state->body = std::move(body);
  state->batchSize = transforms.BatchSize();
  state->frame = tracked ? Time::FrameCount() : 0;
  state->published.store(true, std::memory_order_release);

  // The task holds a plain pointer: the state outlives it because its owner waits for the
  // group (in Complete, in the jobs system, or at the latest in the state's destructor).
  TransformJobState* job = state.get();
  job->group.run([job] {
    try {
      const int count = static_cast<int>(job->transforms.size());
      tbb::parallel_for(tbb::blocked_range<int>(0, count, job->batchSize), [job](const tbb::blocked_range<int>& r) {
        (void)job->published.load(std::memory_order_acquire);
        job->body(r.begin(), r.end(), std::span<Transform* const>(job->transforms));
        job->itemsDone.fetch_add(1, std::memory_order_release);
      });
    } catch (...) {
      job->error = std::current_exception();
    }
    job->finished.store(true, std::memory_order_release);
  });
  if (tracked) World::Current().System<JobsSystem>().Track(state);
  return JobHandle(std::move(state));
}

}  // namespace detail

JobHandle Schedule(TransformAccessArray& transforms, std::function<void(int, TransformAccess&)> body) {
  if (!body) throw std::invalid_argument("Schedule needs a job body; pass a callable");
  return detail::ScheduleRanges(transforms,
                                [body = std::move(body)](int begin, int end, std::span<Transform* const> list) {
                                  for (int i = begin; i < end; ++i) {
                                    if (list[i] == nullptr) continue;
                                    TransformAccess access(list[i]);
                                    body(i, access);
                                  }
                                });
}

}  // namespace engine
