// SharedLibrary: a system library opened at run time, when a feature first needs it, so that a
// run which never uses the feature never loads the library (nor the dozens it pulls in) and a
// machine without it fails only when the feature is wanted, with a message saying what to
// install. Depends on the platform's dynamic loader only. Any thread.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A library that cannot be loaded, or that lacks a function asked for.
class SharedLibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SharedLibrary {
 public:
  // Loads `soname` (for example "libcurl.so.4"), which the Debian package `package` installs.
  // Throws SharedLibraryError naming both, what needs it (`feature`) and the loader's reason.
  // The library stays loaded until the process ends: the ones opened here keep process-wide
  // state (atexit handlers, driver threads) that does not survive unloading.
  [[nodiscard]] static SharedLibrary Open(const std::string& soname, const std::string& package,
                                          const std::string& feature);

  // The address of the function `name` as a `F` pointer; a library without it (another,
  // older version) is a SharedLibraryError naming both.
  template <class F>
  [[nodiscard]] F Function(const char* name) const {
    return reinterpret_cast<F>(Address(name));
  }

  // The soname it was opened by.
  [[nodiscard]] const std::string& Name() const { return _name; }

 private:
  SharedLibrary(std::string name, void* handle) : _name(std::move(name)), _handle(handle) {}
  [[nodiscard]] void* Address(const char* name) const;

  std::string _name;
  void* _handle;  // a loader handle, never closed (see Open)
};

}  // namespace engine
