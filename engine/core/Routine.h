// Routine: a resumable component coroutine (C++20). Each step yields an instruction that
// says when the next step runs: the next frame (co_yield nullptr), after scaled seconds, at
// the end of the frame, at the next fixed step, once a predicate holds, or after a nested
// routine has run to its end. The world steps routines on the main thread only.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

#include "engine/core/Object.h"

namespace engine {

class Routine;

// Resume in the next frame, after the per-frame hooks.
struct NextFrame {};
// Resume once this many seconds of scaled game time have passed (never in the same frame).
struct WaitForSeconds {
  float seconds = 0;
};
// Resume once this many seconds of unscaled time have passed.
struct WaitForSecondsRealtime {
  float seconds = 0;
};
// Resume at the end of the current frame, after rendering.
struct WaitForEndOfFrame {};
// Resume right after the next fixed step's physics.
struct WaitForFixedUpdate {};
// Resume once the predicate returns true (tested at once, then once per frame).
struct WaitUntil {
  std::function<bool()> predicate;
};
// Resume once the predicate returns false.
struct WaitWhile {
  std::function<bool()> predicate;
};

class Coroutine;

// What a routine may yield.
using YieldInstruction = std::variant<NextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitForEndOfFrame,
                                      WaitForFixedUpdate, WaitUntil, WaitWhile>;

class Routine {
 public:
  struct promise_type {
    YieldInstruction instruction = NextFrame{};
    std::unique_ptr<Routine> nested;
    std::shared_ptr<struct CoroutineState> awaited;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::suspend_always yield_value(std::nullptr_t) {
      instruction = NextFrame{};
      return {};
    }
    template <class I>
    requires std::is_constructible_v<YieldInstruction, I> std::suspend_always yield_value(I i) {
      instruction = std::move(i);
      return {};
    }
    // Runs another routine to its end before this one continues.
    std::suspend_always yield_value(Routine inner);
    // Waits for a routine already started elsewhere.
    std::suspend_always yield_value(const Coroutine& started);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  // False for a moved-from or default routine.
  [[nodiscard]] bool IsValid() const { return static_cast<bool>(_handle); }
  [[nodiscard]] bool Done() const { return !_handle || _handle.done(); }
  // Runs the next step; rethrows what the step threw.
  void Step();
  [[nodiscard]] promise_type& Promise() const { return _handle.promise(); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : _handle(h) {}
  std::coroutine_handle<promise_type> _handle;
};

// Shared record of a started routine.
struct CoroutineState {
  bool finished = false;
  bool stopped = false;
};

// Handle of a started routine, used to stop it or to wait for it.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::shared_ptr<CoroutineState> state) : _state(std::move(state)) {}
  [[nodiscard]] bool IsValid() const { return static_cast<bool>(_state); }
  // True once the routine ended, was stopped, or was never started.
  [[nodiscard]] bool IsDone() const { return !_state || _state->finished || _state->stopped; }
  [[nodiscard]] const std::shared_ptr<CoroutineState>& State() const { return _state; }
  bool operator==(const Coroutine& other) const { return _state == other._state; }

 private:
  std::shared_ptr<CoroutineState> _state;
};

inline std::suspend_always Routine::promise_type::yield_value(Routine inner) {
  nested = std::make_unique<Routine>(std::move(inner));
  return {};
}

inline std::suspend_always Routine::promise_type::yield_value(const Coroutine& started) {
  awaited = started.State();
  return {};
}

}  // namespace engine
