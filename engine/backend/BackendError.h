// BackendError: a desktop facility (display, window, OpenGL context) that cannot be had. The
// message says what to do instead. Depends on the standard library. Any thread.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class BackendError : public std::runtime_error {
 public:
  explicit BackendError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
