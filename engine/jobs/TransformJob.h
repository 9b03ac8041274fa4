// Parallel-for over a TransformAccessArray on the engine's worker pool (oneTBB): Schedule
// returns at once, JobHandle::Complete waits. A small job (or any job when the pool is limited
// to one thread) runs inline on the calling thread before Schedule returns, as handing it out
// would cost more than it saves; the handle must be completed all the same. Depends on
// TransformAccessArray, JobHandle. Schedule from the main thread only; job bodies run on
// workers (and on the main thread while it waits in Complete, or inline).
//
// Contract of a job body: it runs concurrently for distinct indices, writes only the transform
// of its own index (and element `index` of outputs it owns), and reads anything else without
// writing it. World values are safe to read and write because the array holds no transform
// together with its ancestor (checked again at schedule after any parent change) and no
// hierarchy change happens while a job runs; they are computed from each parent's placement
// as it was when the job was scheduled. Per-element inputs live in std::vector storage owned by
// the caller, which the job may view through std::span; avoid std::vector<bool> as an output
// (its elements share bytes).
// Every job must be completed in the frame it was scheduled in; the jobs system completes and
// reports any that is not.
#pragma once

#include <concepts>
#include <functional>
#include <span>
#include <utility>

#include "engine/jobs/JobHandle.h"
#include "engine/jobs/JobMembers.h"
#include "engine/jobs/TransformAccess.h"
#include "engine/jobs/TransformAccessArray.h"

namespace engine {

// A job record: a value type whose Execute(index, access) moves the transform at that index.
template <class Job>
concept TransformJob = std::move_constructible<Job> && requires(Job& job, int index, TransformAccess& access) {
  job.Execute(index, access);
};

namespace detail {
// Jobs over fewer members than this run inline on the calling thread. Measured with bench_jobs'
// move step (one position read and write per root member) inline on one worker and handed out
// to the pool, release build, 15 cores with a test run beside it (load 4), two runs per size, in
// microseconds inline against handed out: 2,000: 5.0-5.2 against 11.6-12.2; 4,000: 9.7-11.4
// against 13.5-16.4; 8,000: 19.6-24.1 against 17.8-21.0; 16,000: 40-57 against 25-27; 32,000:
// 79-96 against 32-64; 64,000: 158-186 against 45-57. So the crossover is a little below 8,000;
// a busier machine moves it up, and the game's batches (hundreds of members) stay far below it
// either way. Each hand-out also leaves the woken workers spinning for a while, CPU time a
// frame of small jobs would pay for nothing.
inline constexpr int kInlineJobBelow = 8192;

// Tests whose point is the hand-out to the workers (the thread sanitizer's threaded tests) set
// the size below which jobs run inline for as long as this lives; main thread only, never while
// a job is pending.
class ScopedInlineJobLimit {
 public:
  explicit ScopedInlineJobLimit(int runInlineBelow);
  ~ScopedInlineJobLimit();
  ScopedInlineJobLimit(const ScopedInlineJobLimit&) = delete;
  ScopedInlineJobLimit& operator=(const ScopedInlineJobLimit&) = delete;

 private:
  int _previous;
};

// Runs body(begin, end, members) over sub-ranges of [0, members.entries.size()) on workers.
using TransformRangeBody = std::function<void(int begin, int end, const JobMembers& members)>;
[[nodiscard]] JobHandle ScheduleRanges(TransformAccessArray& transforms, TransformRangeBody body);
}  // namespace detail

// Schedules body(index, access) once per live transform of the array (destroyed ones are
// skipped). Throws std::logic_error when a job on this array is still pending or when called
// off the main thread, std::invalid_argument when the array lists a transform twice or
// together with its ancestor.
[[nodiscard]] JobHandle Schedule(TransformAccessArray& transforms, std::function<void(int, TransformAccess&)> body);

// Schedules job.Execute(index, access) once per live transform; the job record is moved into
// the scheduled work and shared by all workers (see the contract above).
template <TransformJob Job>
[[nodiscard]] JobHandle Schedule(TransformAccessArray& transforms, Job job) {
  return detail::ScheduleRanges(
      transforms, [job = std::move(job)](int begin, int end, const detail::JobMembers& members) mutable {
        members.ForEach(begin, end, [&job](int i, TransformAccess& access) { job.Execute(i, access); });
      });
}

}  // namespace engine
