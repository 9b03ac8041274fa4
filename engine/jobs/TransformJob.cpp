// Scheduling of transform jobs: small ones run inline; others go to a task group that runs a
// tbb::parallel_for over blocked ranges of the array, so Schedule returns at once and Complete
// waits. Depends on oneTBB, JobsSystem.
// Schedule: main thread only; the range bodies run on workers.
#include "engine/jobs/TransformJob.h"

#include <stdexcept>

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/jobs/JobState.h"
#include "engine/jobs/JobsSystem.h"

namespace engine {

namespace detail {
namespace {

int inlineJobBelow = kInlineJobBelow;

bool RunsInline(int count) {
  return count < inlineJobBelow || tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism) <= 1;
}

}  // namespace

ScopedInlineJobLimit::ScopedInlineJobLimit(int runInlineBelow) : _previous(inlineJobBelow) {
  inlineJobBelow = runInlineBelow;
}

ScopedInlineJobLimit::~ScopedInlineJobLimit() { inlineJobBelow = _previous; }

JobHandle ScheduleRanges(TransformAccessArray& transforms, TransformRangeBody body) {
  const bool tracked = World::HasCurrent();
  if (tracked && !World::IsMainThread())
    throw std::logic_error("transform jobs are scheduled from the main thread; post the work to it first");
  auto state = std::make_shared<TransformJobState>();
  state->members = transforms.BeginJob(state);
  state->count = static_cast<int>(state->members->entries.size());
  state->body = std::move(body);
  state->batchSize = transforms.BatchSize();
  state->frame = tracked ? Time::FrameCount() : 0;
  if (tracked) World::Current().System<JobsSystem>().Track(state);

  if (RunsInline(state->count)) {
    try {
      state->body(0, state->count, *state->members);
    } catch (...) {
      state->error = std::current_exception();
    }
    state->finished.store(true, std::memory_order_release);
    return JobHandle(std::move(state));
  }

  // The tasks hold a plain pointer: the state outlives them because its owner waits for the
  // group (in Complete, in the jobs system, or at the latest in the state's destructor).
  TransformJobState* job = state.get();
  state->group.emplace();
  state->group->run([job] {
    try {
      tbb::parallel_for(tbb::blocked_range<int>(0, job->count, job->batchSize),
                        [job](const tbb::blocked_range<int>& r) {
                          // oneTBB carries an exception to the thread that started the loop.
                          job->body(r.begin(), r.end(), *job->members);
                        });
    } catch (...) {
      job->error = std::current_exception();
    }
    job->finished.store(true, std::memory_order_release);
  });
  return JobHandle(std::move(state));
}

}  // namespace detail

JobHandle Schedule(TransformAccessArray& transforms, std::function<void(int, TransformAccess&)> body) {
  if (!body) throw std::invalid_argument("Schedule needs a job body; pass a callable");
  return detail::ScheduleRanges(transforms,
                                [body = std::move(body)](int begin, int end, const detail::JobMembers& members) {
                                  members.ForEach(begin, end, body);
                                });
}

}  // namespace engine
