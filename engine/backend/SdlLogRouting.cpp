// SdlLogRouting: SDL's log output function and ALSA's error handler, both writing to the
// engine's log. ALSA is reached through dlopen of the library SDL itself loads, so the game
// neither links it nor needs it. Depends on SDL2, libdl and Log. Any thread may log.
#include "engine/backend/SdlLogRouting.h"

#include <dlfcn.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include <fmt/format.h>

#include "engine/backend/SdlLibrary.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

void OnSdlMessage(void* /*userdata*/, int category, SDL_LogPriority priority, const char* message) {
  const std::string text = fmt::format("SDL: {}", message != nullptr ? message : "");
  if (category != SDL_LOG_CATEGORY_AUDIO && priority >= SDL_LOG_PRIORITY_WARN)
    Log::Warning(text);
  else
    Log::Debug(text);
}

// ALSA's handler type: the library formats its messages printf-style, so this one handler
// has to take C varargs and format them with vsnprintf.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void OnAlsaMessage(const char* /*file*/, int /*line*/, const char* function, int err, const char* format, ...) {
  std::array<char, 512> buffer{};
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer.data(), buffer.size(), format != nullptr ? format : "", args);
  va_end(args);
  std::string text = fmt::format("ALSA: {}: {}", function != nullptr ? function : "?", buffer.data());
  if (err != 0) text += fmt::format(" ({})", std::strerror(err < 0 ? -err : err));
  Log::Debug(text);
}

void RouteAlsaMessages() {
  // Kept open for the whole process: the handler must outlive every use SDL makes of ALSA.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;  // no ALSA here: nothing of it can print either
  auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set != nullptr) set(&OnAlsaMessage);
}

}  // namespace

void RouteSdlMessagesToLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    Sdl().LogSetOutputFunction(&OnSdlMessage, nullptr);
    RouteAlsaMessages();
  });
}

}  // namespace engine
