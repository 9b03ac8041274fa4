// LocalApplication and the URL gate. Depends on posix_spawn for the handler and on the
// world for Quit. Main thread only (SpawnDetached may be called from any thread).
#include "engine/services/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/TextCompare.h"
#include "engine/core/World.h"

extern char** environ;

namespace engine {
namespace {}  // namespace

bool IsOpenableUrl(std::string_view url) {
  if (url.empty() || url.front() == '-') return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon + 1 >= url.size()) return false;
  const std::string_view scheme = url.substr(0, colon);
  constexpr std::array<std::string_view, 4> kAllowed{"http", "https", "market", "mailto"};
  for (std::string_view allowed : kAllowed)
    if (EqualsIgnoreCase(scheme, allowed)) return true;
  return false;
}

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  // The handler usually exits at once after passing the address on; reap it so no zombie stays.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

LocalApplication::LocalApplication(ApplicationOptions options) : _options(std::move(options)) {
  if (!_options.launcher) _options.launcher = SpawnDetached;
}

void LocalApplication::Quit() { World::Current().RequestQuit(); }

bool LocalApplication::OpenURL(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning(fmt::format("OpenURL refused \"{}\": only http, https, market and mailto addresses are opened", url));
    return false;
  }
  if (!_options.launcher({_options.urlHandler, std::string(url)})) {
    Log::Warning(fmt::format("OpenURL could not start \"{}\" for \"{}\"; install a desktop URL handler",
                             _options.urlHandler, url));
    return false;
  }
  return true;
}

}  // namespace engine
