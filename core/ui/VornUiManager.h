// VornUiManager: the framework's registry of screens. It loads its settings asset, creates the
// main canvas and every window (hidden) once start-up reaches LoadedCore, opens one window
// group at a time with a history for going back, and finds named elements in the windows.
// Depends on VornSingleton, the UI settings assets and engine/ui. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/VornSingleton.h"
#include "core/ui/VornUiManagerSettings.h"
#include "core/ui/VornUiWindowGroup.h"
#include "engine/ui/RectTransform.h"

namespace vorn {

class VornUiManager : public VornSingleton<VornUiManager> {
 public:
  static constexpr std::string_view FullName = "Vorn.VornCore.VornUiManager";
  // The system name of the manager's log lines.
  static constexpr std::string_view SystemName = "VornUiManager";
  // Name of the settings asset in the resources.
  static constexpr std::string_view kResourceName = "VornUiManagerSettings";
  // The lobby's group asset, which going back never leaves.
  static constexpr std::string_view kLobbyGroupName = "Lobby";

  // All window groups: empty until the settings are loaded, then the settings' groups.
  std::vector<std::shared_ptr<VornUiWindowGroup>> windows;
  // The settings asset; null until the start has run, or when it is missing.
  std::shared_ptr<VornUiManagerSettings> settings;
  // The instantiated main canvas, parent of all windows.
  engine::Ref<engine::ui::RectTransform> mainCanvas;
  // Every opened group, oldest first, with repeats.
  std::vector<std::shared_ptr<VornUiWindowGroup>> openWindowGroups;
  // True once InitWindows has created everything.
  bool isInitAllWindow = false;

  // Start-up hook (subsystem registration): appends the one cached action that creates the
  // manager under the singleton root to the loader's first-priority list, when it exists.
  static void SubsystemRegistration();

  // Creates the main canvas and every window under it, hidden (each window once per run),
  // then hangs the canvas under the manager. Without settings it does nothing.
  void InitWindows();
  // isInitAllWindow.
  [[nodiscard]] bool AwaitInitAllWindow() const { return isInitAllWindow; }
  // Closes every group in list order; the history is not changed.
  void CloseAllGroup();
  // Opens the first group whose nameGroup equals `names`; an error line when none does.
  void InitWindowFindByName(const std::string& names);
  // Back: reopens the group before the last one in the history, unless the last one is the
  // lobby's group or there is no earlier one.
  void OpenLastWindow();
  // The first element named so that has a component T, over all groups and windows in list
  // order, or null.
  template <class T>
  [[nodiscard]] T* GetUiElement(const std::string& nameElement) const;

 protected:
  // Loads the settings (an error line when they are missing).
  void Start() override;
};

template <class T>
T* VornUiManager::GetUiElement(const std::string& nameElement) const {
  for (const auto& group : windows) {
    for (const auto& window : group->Windows()) {
      for (const auto& element : window->ListVornUiElements()) {
        if (VornUiElement* e = element.Get()) {
          if (T* found = e->IsType<T>(nameElement)) return found;
        }
      }
    }
  }
  return nullptr;
}

}  // namespace vorn
