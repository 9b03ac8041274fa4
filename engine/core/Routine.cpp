// Routine ownership of its coroutine frame.
#include "engine/core/Routine.h"

namespace engine {

// Keeps one owner per coroutine frame: a move empties its source, assignment destroys the old
// frame before taking the new one, and Step rethrows a stored exception once.
Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (_handle) _handle.destroy();
    _handle = std::exchange(other._handle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

void Routine::Step() {
  if (Done()) return;
  _handle.resume();
  if (_handle.promise().error) {
    auto e = std::exchange(_handle.promise().error, nullptr);
    std::rethrow_exception(e);
  }
}

}  // namespace engine
