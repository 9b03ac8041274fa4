// Task<T>: the engine's async tasks (C++20 coroutines). A task runs synchronously until its
// first suspension; its awaitables are frame delays, game-time delays, predicates and hops
// between the main thread and the worker pool. An exception that nobody observes (the task
// was forgotten or dropped) reaches the exception log; cancellation ends a task quietly.
// Awaitables that resume on the main thread may be awaited from any thread. Depends on
// AsyncScheduler, TaskBinding and Log; BindTo on the main thread.
//
// GCC 12 destroys a temporary with a non-trivial destructor twice when it sits inside a
// co_await expression (a capturing lambda handed to WaitUntilAsync or RunOnThreadPool, for
// instance). Build such awaitables into a named local first:
//   auto ready = WaitUntilAsync([this] { return _loaded; });
//   co_await ready;
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/AsyncScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TaskBinding.h"

namespace engine {

class Component;

// A task ended because its bound component was destroyed, or the world shut down.
class OperationCanceledError : public std::runtime_error {
 public:
  OperationCanceledError() : std::runtime_error("the operation was canceled") {}
};

namespace detail {

// The scheduler of the current world (a logic error when there is none).
AsyncScheduler& CurrentScheduler();
bool OnMainThread();
void ReportUnobserved(std::exception_ptr error);

struct TaskStateBase {
  std::mutex mutex;
  bool done = false;
  bool observed = false;
  bool abandoned = false;  // forgotten or dropped: nobody will look at the result
  std::exception_ptr error;
  std::coroutine_handle<> continuation;
  // Made with the task and never replaced, so a wait registered before BindTo still sees the
  // owner that BindTo sets later.
  const std::shared_ptr<TaskBinding> binding = std::make_shared<TaskBinding>();
};

template <class T>
struct TaskState : TaskStateBase {
  std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

// Completes the state, logs what nobody will observe, frees the frame, resumes the awaiter.
template <class T>
std::coroutine_handle<> Finish(std::shared_ptr<TaskState<T>> state, std::coroutine_handle<> self) {
  std::coroutine_handle<> next;
  bool report = false;
  {
    std::lock_guard lock(state->mutex);
    state->done = true;
    next = std::exchange(state->continuation, {});
    report = state->abandoned && !next && state->error;
  }
  std::exception_ptr error = state->error;
  self.destroy();
  if (report) ReportUnobserved(error);
  return next ? next : std::noop_coroutine();
}

// The awaiter an operand of co_await stands for: its operator co_await, or itself.
template <class A>
decltype(auto) AwaiterOf(A&& operand) {
  if constexpr (requires(A && a) { static_cast<A&&>(a).operator co_await(); }) {
    return static_cast<A&&>(operand).operator co_await();
  } else if constexpr (requires(A && a) { operator co_await(static_cast<A&&>(a)); }) {
    return operator co_await(static_cast<A&&>(operand));
  } else {
    return static_cast<A&&>(operand);
  }
}

// Wraps every awaiter of a task: a task that comes back on the main thread after its owner
// (or its awaiter's owner) was destroyed ends there, cancelled, whatever it waited for.
// Awaiters made on the spot are held by value, named ones by reference.
template <class Inner>
struct BoundAwaiter {
  Inner inner;
  std::shared_ptr<const TaskBinding> binding;

  bool await_ready() { return inner.await_ready(); }
  template <class P>
  decltype(auto) await_suspend(std::coroutine_handle<P> h) {
    return inner.await_suspend(h);
  }
  decltype(auto) await_resume() {
    if (OnMainThread() && binding->OwnerGone()) throw OperationCanceledError();
    return inner.await_resume();
  }
};

template <class T>
struct PromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

  std::suspend_never initial_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { state->error = std::current_exception(); }

  template <class A>
  auto await_transform(A&& operand) {
    using Inner = decltype(AwaiterOf(static_cast<A&&>(operand)));
    using Held = std::conditional_t<std::is_lvalue_reference_v<Inner>, Inner, std::remove_cvref_t<Inner>>;
    return BoundAwaiter<Held>{AwaiterOf(static_cast<A&&>(operand)), state->binding};
  }
};

// Lifetime binding of the awaiting task, when the awaiter is one of ours.
template <class P>
std::shared_ptr<const TaskBinding> BindingOf(std::coroutine_handle<P> h) {
  if constexpr (requires { h.promise().state->binding; }) {
    return h.promise().state->binding;
  } else {
    return nullptr;
  }
}

// Base of awaitables that resume through the scheduler.
struct ScheduledAwaiter {
  bool cancelled = false;
  void await_resume() const {
    if (cancelled) throw OperationCanceledError();
  }
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
 public:
  struct promise_type : detail::PromiseBase<T> {
    Task get_return_object() { return Task(this->state); }
    auto final_suspend() noexcept {
      struct Final {
        std::shared_ptr<detail::TaskState<T>> state;
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> self) noexcept {
          return detail::Finish<T>(std::move(state), self);
        }
        void await_resume() noexcept {}
      };
      return Final{this->state};
    }
    template <class U>
    void return_value(U&& v) {
      this->state->value.emplace(std::forward<U>(v));
    }
  };

  Task() = default;
  Task(Task&&) noexcept = default;
  Task& operator=(Task&& other) noexcept {
    Abandon();
    _state = std::move(other._state);
    return *this;
  }
  ~Task() { Abandon(); }

  [[nodiscard]] bool IsCompleted() const {
    if (!_state) return true;
    std::lock_guard lock(_state->mutex);
    return _state->done;
  }
  // The result of a completed task; rethrows its exception. A logic error while running.
  T GetResult() {
    if (!IsCompleted()) throw std::logic_error("the task has not completed; await it instead");
    _state->observed = true;
    if (_state->error) std::rethrow_exception(_state->error);
    return std::move(*_state->value);
  }
  // Nobody will await this task; an exception it ends with goes to the exception log.
  void Forget() { Abandon(); }
  // Ends the task quietly at its next resumption on the main thread once the component is
  // destroyed, whichever suspension it is in (the first included, though it began before
  // this call), and so the tasks it is awaiting. Main thread.
  Task& BindTo(Component& component);

  auto operator co_await() && { return Awaiter{std::move(_state)}; }
  auto operator co_await() & { return Awaiter{_state}; }

 private:
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}
  void Abandon();

  struct Awaiter {
    std::shared_ptr<detail::TaskState<T>> state;
    bool await_ready() {
      std::lock_guard lock(state->mutex);
      return state->done;
    }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
      // Before the continuation is stored: from then on the awaited task may finish and free
      // the awaiting one on another thread.
      if (auto awaiting = detail::BindingOf(h)) state->binding->Inherit(std::move(awaiting));
      std::lock_guard lock(state->mutex);
      if (state->done) return false;
      state->continuation = h;
      return true;
    }
    T await_resume() {
      state->observed = true;
      if (state->error) std::rethrow_exception(state->error);
      return std::move(*state->value);
    }
  };

  std::shared_ptr<detail::TaskState<T>> _state;
};

template <>
struct Task<void>::promise_type : detail::PromiseBase<void> {
  Task get_return_object() { return Task(this->state); }
  auto final_suspend() noexcept {
    struct Final {
      std::shared_ptr<detail::TaskState<void>> state;
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<> self) noexcept {
        return detail::Finish<void>(std::move(state), self);
      }
      void await_resume() noexcept {}
    };
    return Final{this->state};
  }
  void return_void() {}
};

template <>
inline void Task<void>::GetResult() {
  if (!IsCompleted()) throw std::logic_error("the task has not completed; await it instead");
  _state->observed = true;
  if (_state->error) std::rethrow_exception(_state->error);
}

template <>
inline void Task<void>::Awaiter::await_resume() {
  state->observed = true;
  if (state->error) std::rethrow_exception(state->error);
}

template <class T>
void Task<T>::Abandon() {
  if (!_state) return;
  bool report = false;
  {
    std::lock_guard lock(_state->mutex);
    _state->abandoned = true;
    report = _state->done && _state->error && !_state->observed && !_state->continuation;
    _state->observed = _state->observed || report;
  }
  if (report) detail::ReportUnobserved(_state->error);
  _state.reset();
}

template <class T>
Task<T>& Task<T>::BindTo(Component& component) {
  if (_state) _state->binding->Bind(component);
  return *this;
}

// ---- awaitables ----

namespace detail {

struct SchedulerWait : ScheduledAwaiter {
  int frames = 0;
  double seconds = -1;
  std::function<bool()> predicate;
  bool readyNow = false;

  bool await_ready() const { return readyNow; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    AsyncWait w;
    w.handle = h;
    w.frames = frames;
    w.seconds = seconds;
    w.predicate = std::move(predicate);
    w.binding = BindingOf(h);
    w.cancelled = &cancelled;
    CurrentScheduler().Register(std::move(w));
  }
};

}  // namespace detail

// Resumes at the next update timing (later in this frame when that timing has not run yet).
inline detail::SchedulerWait Yield() { return detail::SchedulerWait{}; }
// Resumes at the update timing of the frame `frames` frames from now (at least one).
inline detail::SchedulerWait DelayFrame(int frames) {
  detail::SchedulerWait w;
  w.frames = frames < 1 ? 1 : frames;
  return w;
}
// Resumes once `milliseconds` of game time have passed, never before the next frame.
inline detail::SchedulerWait Delay(int milliseconds) {
  detail::SchedulerWait w;
  w.frames = 1;
  w.seconds = milliseconds / 1000.0;
  return w;
}
// Completes at once when the predicate holds, else at the first update timing where it does.
inline detail::SchedulerWait WaitUntilAsync(std::function<bool()> predicate) {
  detail::SchedulerWait w;
  w.readyNow = predicate();
  w.predicate = std::move(predicate);
  return w;
}

// Continues on the main thread: at once when already there, else at the next update timing.
struct SwitchToMainThread : detail::ScheduledAwaiter {
  bool await_ready() const { return detail::OnMainThread(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    AsyncWait w;
    w.handle = h;
    w.binding = detail::BindingOf(h);
    w.cancelled = &cancelled;
    detail::CurrentScheduler().Register(std::move(w));
  }
};

// Continues on a worker thread of the pool. A bound task is not checked there (handles are
// resolved on the main thread only); its next main-thread resumption is. In fixed-frame-time
// runs the main thread waits for the worker part, so that part must never wait for the main
// thread: hop back with SwitchToMainThread instead.
struct SwitchToThreadPool {
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> h) const {
    detail::CurrentScheduler().RunOnWorker([h] { h.resume(); });
  }
  void await_resume() const {}
};

// Runs the function on a worker and continues on the main thread with its result.
template <class F>
auto RunOnThreadPool(F fn) -> Task<std::invoke_result_t<F>> {
  co_await SwitchToThreadPool();
  if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
    std::exception_ptr error;
    try {
      fn();
    } catch (...) {
      error = std::current_exception();
    }
    co_await SwitchToMainThread();
    if (error) std::rethrow_exception(error);
  } else {
    std::optional<std::invoke_result_t<F>> result;
    std::exception_ptr error;
    try {
      result.emplace(fn());
    } catch (...) {
      error = std::current_exception();
    }
    co_await SwitchToMainThread();
    if (error) std::rethrow_exception(error);
    co_return std::move(*result);
  }
}

// A per-frame stream: each Next() resumes at the next frame's update timing.
class FrameStream {
 public:
  [[nodiscard]] detail::SchedulerWait Next() const { return DelayFrame(1); }
};
inline FrameStream EveryUpdate() { return {}; }

}  // namespace engine
