// TempPrefs: a save store in a fresh temporary folder, made current for the test's lifetime and
// removed with the folder afterwards. Reset the world before this goes when its objects save on
// teardown. Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "engine/core/Prefs.h"

namespace engine::testing {

class TempPrefs {
 public:
  explicit TempPrefs(const std::string& prefix)
      : dir(std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(std::random_device{}()))),
        store(std::make_unique<PrefsStore>(dir)),
        scope(std::make_unique<Prefs::Scope>(*store)) {}
  ~TempPrefs() {
    scope.reset();
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  TempPrefs(const TempPrefs&) = delete;
  TempPrefs& operator=(const TempPrefs&) = delete;

  std::filesystem::path dir;
  std::unique_ptr<PrefsStore> store;
  std::unique_ptr<Prefs::Scope> scope;
};

}  // namespace engine::testing
