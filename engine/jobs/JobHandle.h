// JobHandle: the caller's grip on a scheduled job — wait for it, ask whether it finished.
// Depends on the standard library only. Main thread only.
#pragma once

#include <memory>

namespace engine {

namespace detail {
struct TransformJobState;
}

class JobHandle {
 public:
  // An empty handle, already complete.
  JobHandle() = default;
  explicit JobHandle(std::shared_ptr<detail::TransformJobState> state) : _state(std::move(state)) {}

  // Waits until the job has run over every index (the calling thread helps), then rethrows
  // the first exception a job body raised. Completing twice is harmless; the exception is
  // raised once.
  void Complete();
  // True once every index has run (Complete is still required before touching the
  // transforms or changing the array).
  [[nodiscard]] bool IsCompleted() const;

 private:
  std::shared_ptr<detail::TransformJobState> _state;
};

}  // namespace engine
