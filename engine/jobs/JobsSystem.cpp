// JobsSystem: completion of leftover jobs at the end of the frame, with an error per job.
// Depends on JobState, Log, Time. Main thread only.
#include "engine/jobs/JobsSystem.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/jobs/JobState.h"

namespace engine {

JobsSystem::~JobsSystem() {
  // Jobs still pending at world destruction are waited for by their state's destructor.
  _jobs.clear();
}

void JobsSystem::Track(std::shared_ptr<detail::TransformJobState> job) {
  // Completed jobs need no end-of-frame check; dropping them here keeps the list short when
  // many jobs run between frames.
  std::erase_if(_jobs, [](const auto& j) { return j->completed; });
  _jobs.push_back(std::move(job));
}

int JobsSystem::PendingCount() const {
  int count = 0;
  for (const auto& job : _jobs)
    if (!job->completed) ++count;
  return count;
}

void JobsSystem::CompleteLeftovers(const char* when) {
  // Completing may log, and a log sink may schedule nothing, but take the list first anyway so
  // the walk never sees it change.
  std::vector<std::shared_ptr<detail::TransformJobState>> jobs = std::move(_jobs);
  _jobs.clear();
  for (const auto& job : jobs) {
    if (job->completed) continue;
    job->completed = true;
    Log::Error(fmt::format(
        "a transform job over {} transforms scheduled in frame {} was not completed; call Complete() on its "
        "JobHandle in the frame it was scheduled (the engine waited for it at {})",
        job->count, job->frame, when));
    if (std::exception_ptr error = job->Wait()) Log::Exception(error);
  }
}

}  // namespace engine
