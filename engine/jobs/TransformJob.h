// Parallel-for over a TransformAccessArray on the engine's worker pool (oneTBB): Schedule
// returns at once, JobHandle::Complete waits. Depends on TransformAccessArray, JobHandle.
// Schedule from the main thread only; job bodies run on workers (and on the main thread while
// it waits in Complete).
//
// Contract of a job body: it runs concurrently for distinct indices, writes only the transform
// of its own index (and element `index` of outputs it owns), and reads anything else without
// writing it. World values are safe to read and write because the array holds no transform
// together with its ancestor and no hierarchy change happens while a job runs. Per-element
// inputs live in std::vector storage owned by the caller, which the job may view through
// std::span; avoid std::vector<bool> as an output (its elements share bytes).
// Every job must be completed in the frame it was scheduled in; the jobs system completes and
// reports any that is not.
#pragma once

#include <concepts>
#include <functional>
#include <span>
#include <utility>

#include "engine/jobs/JobHandle.h"
#include "engine/jobs/TransformAccess.h"
#include "engine/jobs/TransformAccessArray.h"

namespace engine {

// A job record: a value type whose Execute(index, access) moves the transform at that index.
template <class Job>
concept TransformJob = std::move_constructible<Job> && requires(Job& job, int index, TransformAccess& access) {
  job.Execute(index, access);
};

namespace detail {
// Runs body(begin, end, transforms) over sub-ranges of [0, transforms.size()) on workers.
using TransformRangeBody = std::function<void(int begin, int end, std::span<Transform* const> transforms)>;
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
  return detail::ScheduleRanges(transforms,
                                [job = std::move(job)](int begin, int end, std::span<Transform* const> list) mutable {
                                  for (int i = begin; i < end; ++i) {
                                    if (list[i] == nullptr) continue;
                                    TransformAccess access(list[i]);
                                    job.Execute(i, access);
                                  }
                                });
}

}  // namespace engine
