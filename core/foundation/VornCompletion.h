// VornCompletion: a one-shot bool result that coroutines await; completing it resumes the
// awaiter on the completing thread. Copies share one result. Depends on nothing.
// Any thread may complete or await it.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace vorn {

class VornCompletion {
 public:
  VornCompletion() : _state(std::make_shared<State>()) {}

  // Completes with a value; a second completion is a logic error.
  void SetResult(bool value) { Complete(value, nullptr); }
  // Completes as failed with the exception.
  void SetException(std::exception_ptr error) { Complete(false, std::move(error)); }

  [[nodiscard]] bool IsCompleted() const {
    std::lock_guard lock(_state->mutex);
    return _state->done;
  }
  [[nodiscard]] bool IsFaulted() const {
    std::lock_guard lock(_state->mutex);
    return _state->done && _state->error != nullptr;
  }
  // The value of a completed result; rethrows a failure; a logic error while pending.
  [[nodiscard]] bool Result() const {
    std::lock_guard lock(_state->mutex);
    if (!_state->done) throw std::logic_error("the result is not there yet; await it instead");
    if (_state->error) std::rethrow_exception(_state->error);
    return _state->value;
  }

  auto operator co_await() const {
    struct Awaiter {
      std::shared_ptr<State> state;
      bool await_ready() const {
        std::lock_guard lock(state->mutex);
        return state->done;
      }
      bool await_suspend(std::coroutine_handle<> h) {
        std::lock_guard lock(state->mutex);
        if (state->done) return false;
        state->waiter = h;
        return true;
      }
      bool await_resume() const {
        std::lock_guard lock(state->mutex);
        if (state->error) std::rethrow_exception(state->error);
        return state->value;
      }
    };
    return Awaiter{_state};
  }

 private:
  struct State {
    mutable std::mutex mutex;
    bool done = false;
    bool value = false;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;
  };

  void Complete(bool value, std::exception_ptr error) {
    std::coroutine_handle<> waiter;
    {
      std::lock_guard lock(_state->mutex);
      if (_state->done) throw std::logic_error("the result was already set; complete it once");
      _state->done = true;
      _state->value = value;
      _state->error = std::move(error);
      waiter = std::exchange(_state->waiter, {});
    }
    if (waiter) waiter.resume();
  }

  std::shared_ptr<State> _state;
};

}  // namespace vorn
