// Stepping of component routines at the frame points; nested routines run as a stack.
#include "engine/core/RoutineRunner.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// Drives started routines from three frame points. Start puts a routine in _running and runs its
// first step at once; later each Resume call walks the list, decides from the stored wait which
// routines are due and hands them to Run, which steps the top of the stack until something has to
// wait. Stopping only sets a flag in the shared CoroutineState, which the caller's handle reads
// too, and Sweep frees the entries after the outermost Resume pass.
struct RoutineRunner::Running {
  Ref<Component> owner;
  const Component* ownerPtr = nullptr;
  std::vector<Routine> stack;
  std::shared_ptr<CoroutineState> state;
  YieldInstruction wait;
  std::shared_ptr<CoroutineState> awaited;
  int frameSet = 0;
  // Due time on the scaled or the unscaled clock, depending on the instruction held in wait.
  double until = 0;
  // Set while Run works on this entry: a coroutine must not be resumed while it is running, and
  // Sweep must not free its frame.
  bool busy = false;
};

RoutineRunner::RoutineRunner() = default;
RoutineRunner::~RoutineRunner() = default;

Coroutine RoutineRunner::Start(Component& owner, Routine routine) {
  auto state = std::make_shared<CoroutineState>();
  if (!routine.IsValid()) {
    state->finished = true;
    return Coroutine(state);
  }
  if (!owner.gameObject().ActiveInHierarchy()) {
    Log::Error(fmt::format("routine could not be started because the object '{}' is inactive; activate it first",
                           owner.gameObject().Name()));
    state->stopped = true;
    return Coroutine(state);
  }
  auto r = std::make_unique<Running>();
  r->owner = Ref<Component>(&owner);
  r->ownerPtr = &owner;
  r->stack.push_back(std::move(routine));
  r->state = state;
  Running& ref = *r;
  // Listed before the first step, so that a StopAll called from inside that step finds the entry.
  _running.push_back(std::move(r));
  Run(ref);
  return Coroutine(state);
}

void RoutineRunner::Stop(const Coroutine& routine) {
  if (routine.State()) routine.State()->stopped = true;
}

void RoutineRunner::StopAll(const Component& owner) {
  for (auto& r : _running)
    if (r->ownerPtr == &owner) r->state->stopped = true;
}

void RoutineRunner::StopAllOf(const GameObject& object) {
  for (auto& r : _running)
    if (r->owner && &r->owner->gameObject() == &object) r->state->stopped = true;
}

size_t RoutineRunner::Count() const {
  return static_cast<size_t>(std::count_if(_running.begin(), _running.end(),
                                           [](const auto& r) { return !r->state->stopped && !r->state->finished; }));
}

void RoutineRunner::Run(Running& r) {
  r.busy = true;
  for (;;) {
    if (r.state->stopped || !r.owner) break;
    Routine& top = r.stack.back();
    try {
      top.Step();
    } catch (...) {
      // An exception ends the whole stack; a parent routine cannot catch what its nested routine
      // threw.
      Log::Exception(std::current_exception());
      r.state->finished = true;
      break;
    }
    // The step may have stopped its own routine; what it yielded is then ignored.
    if (r.state->stopped) break;
    if (top.Done()) {
      r.stack.pop_back();
      if (r.stack.empty()) {
        r.state->finished = true;
        break;
      }
      continue;  // the parent goes on in the same step
    }
    auto& promise = top.Promise();
    if (promise.nested) {
      // Moved out first, because push_back may reallocate the stack and leave top and promise
      // dangling.
      Routine inner = std::move(*promise.nested);
      promise.nested.reset();
      if (inner.IsValid()) r.stack.push_back(std::move(inner));
      continue;
    }
    if (promise.awaited) {
      r.awaited = std::move(promise.awaited);
      promise.awaited.reset();
      if (r.awaited->finished || r.awaited->stopped) {
        r.awaited.reset();
        continue;
      }
      // Replaces any older instruction: a leftover WaitForFixedUpdate would let the Fixed phase
      // resume the routine before the awaited one has ended.
      r.wait = NextFrame{};
      r.frameSet = Time::FrameCount();
      break;
    }
    r.wait = promise.instruction;
    r.frameSet = Time::FrameCount();
    // At time 2.0 a wait of 0.5 gives until = 2.5, so a frame at 2.4 is too early and one at 2.6
    // resumes the routine.
    if (auto* s = std::get_if<WaitForSeconds>(&r.wait)) r.until = CurrentTimeState().time + s->seconds;
    if (auto* s = std::get_if<WaitForSecondsRealtime>(&r.wait)) r.until = CurrentTimeState().unscaledTime + s->seconds;
    if (auto* w = std::get_if<WaitUntil>(&r.wait); w != nullptr && w->predicate && w->predicate()) continue;
    if (auto* w = std::get_if<WaitWhile>(&r.wait); w != nullptr && w->predicate && !w->predicate()) continue;
    break;
  }
  r.busy = false;
}

void RoutineRunner::Resume(Phase phase) {
  ++_depth;
  const int frame = Time::FrameCount();
  const TimeState& clock = CurrentTimeState();
  // Routines started during the pass are appended and have already run their first step, so they
  // are left for a later pass.
  const size_t count = _running.size();
  for (size_t i = 0; i < count; ++i) {
    Running& r = *_running[i];
    if (r.busy || r.state->stopped || r.state->finished) continue;
    if (!r.owner || !r.owner->gameObject().ActiveInHierarchy()) {
      r.state->stopped = true;
      continue;
    }
    bool due = false;
    if (phase == Phase::Fixed) {
      due = std::holds_alternative<WaitForFixedUpdate>(r.wait);
    } else if (phase == Phase::EndOfFrame) {
      due = std::holds_alternative<WaitForEndOfFrame>(r.wait);
    } else if (r.awaited) {
      due = r.awaited->finished || r.awaited->stopped;
      if (due) r.awaited.reset();
    } else if (r.frameSet < frame) {
      // An instruction set in frame 10 is first looked at here in frame 11, even a wait of zero
      // seconds.
      if (std::holds_alternative<NextFrame>(r.wait))
        due = true;
      else if (std::holds_alternative<WaitForSeconds>(r.wait))
        due = clock.time >= r.until;
      else if (std::holds_alternative<WaitForSecondsRealtime>(r.wait))
        due = clock.unscaledTime >= r.until;
      else if (auto* w = std::get_if<WaitUntil>(&r.wait))
        due = !w->predicate || w->predicate();
      else if (auto* w = std::get_if<WaitWhile>(&r.wait))
        due = !w->predicate || !w->predicate();
    }
    if (due) {
      try {
        Run(r);
      } catch (...) {
        Log::Exception(std::current_exception());
        r.state->finished = true;
      }
    }
  }
  --_depth;
  // An outer pass still walks _running by index, and erasing entries under it would shift them.
  if (_depth == 0) Sweep();
}

void RoutineRunner::Sweep() {
  std::erase_if(_running, [](const auto& r) { return !r->busy && (r->state->stopped || r->state->finished); });
}

void RoutineRunner::ResumeFixed() { Resume(Phase::Fixed); }
void RoutineRunner::ResumeUpdate() { Resume(Phase::Update); }
void RoutineRunner::ResumeEndOfFrame() { Resume(Phase::EndOfFrame); }

}  // namespace engine
