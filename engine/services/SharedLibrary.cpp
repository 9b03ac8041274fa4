// SharedLibrary on dlopen and dlsym. Any thread (the loader locks itself).
#include "engine/services/SharedLibrary.h"

#include <dlfcn.h>

#include <fmt/format.h>

namespace engine {

SharedLibrary SharedLibrary::Open(const std::string& soname, const std::string& package, const std::string& feature) {
  // Local: the functions are reached through this handle only, and nothing the process loads
  // later should bind to them by accident.
  void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    throw SharedLibraryError(fmt::format("{} needs the library {}, which cannot be loaded ({}); install the {} package",
                                         feature, soname, reason != nullptr ? reason : "unknown reason", package));
  }
  return SharedLibrary(soname, handle);
}

void* SharedLibrary::Address(const char* name) const {
  dlerror();
  void* address = dlsym(_handle, name);
  if (address == nullptr) {
    throw SharedLibraryError(
        fmt::format("{} has no function {}; it is too old, install a current version of it", _name, name));
  }
  return address;
}

}  // namespace engine
