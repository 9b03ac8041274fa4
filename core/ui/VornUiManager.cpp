// VornUiManager: settings load, window creation, group switching and the back history.
// Depends on engine/core Resources and Templates, engine/ui RectTransform, VornLog and the
// loader's start-up lists. Main thread only.
#include "core/ui/VornUiManager.h"

#include <algorithm>
#include <stdexcept>

#include "core/foundation/VornLog.h"
#include "core/startup/VornLoader.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

namespace vorn {

// The static action is built on the first call, but each call appends it to the list again, so a
// second call would queue the creation twice.
void VornUiManager::SubsystemRegistration() {
  static const VornLoader::Action action = [] { InstantiateSingleton(true); };
  if (VornLoader::SystemsInitializeFuncListFirstPriority)
    VornLoader::SystemsInitializeFuncListFirstPriority->push_back(action);
}

void VornUiManager::Start() {
  VornSingleton<VornUiManager>::Start();
  settings = engine::Resources::Load<VornUiManagerSettings>(std::string(kResourceName));
  if (!settings) {
    VornLog::LogError(SystemName, "VornUiSettings Not Loaded == null");
    return;
  }
  // WindowGroups throws on a name that has no asset. By then settings is already set while windows
  // stays empty, so non-null settings alone do not prove that the groups were resolved.
  windows = settings->WindowGroups();
}

void VornUiManager::InitWindows() {
  // Cleared first and set again as the last step, so missing settings, a canvas without a
  // RectTransform or an unresolved window name leaves AwaitInitAllWindow false.
  isInitAllWindow = false;
  if (!settings) return;
  engine::GameObject& canvas = engine::Instantiate(settings->mainCanvas);
  auto* rect = dynamic_cast<engine::ui::RectTransform*>(&canvas.transform());
  if (rect == nullptr) {
    throw std::logic_error("the main canvas template \"" + settings->mainCanvas.Name() +
                           "\" has no RectTransform at its root; build it with engine::ui::UiObject::Create");
  }
  mainCanvas = rect;
  for (const auto& group : windows) group->InitWindows(rect);
  canvas.transform().SetParent(&transform(), true);
  isInitAllWindow = true;
}

void VornUiManager::CloseAllGroup() {
  for (const auto& group : windows) group->CloseWindow();
}

// Matches nameGroup, the designer's text, whereas the lobby test in OpenLastWindow compares the
// asset's own Name(). Renaming one does not affect the other.
void VornUiManager::InitWindowFindByName(const std::string& names) {
  for (const auto& group : windows) {
    if (group->nameGroup == names) {
      group->OpenWindow();
      VornLog::Log(SystemName, "Окно " + names + " активировано");
      return;
    }
  }
  VornLog::LogError(SystemName, "Окно " + names + " не существует!");
}

// Steps back and keeps the history the same length. With [A, B, C] and C shown, previous is B:
// opening it closes C and appends B, giving [A, B, C, B], and erasing the oldest B leaves [A, C,
// B]. With a repeat, [B, A, B, C] becomes [A, B, C, B], because the search starts at the front and
// not at the entry that was read.
void VornUiManager::OpenLastWindow() {
  if (openWindowGroups.size() < 2) {
    if (!openWindowGroups.empty()) VornLog::Log(SystemName, "Нельзя вернуться назад!");
    return;
  }
  // Copies: OpenWindow below appends to the history, which may move its storage.
  const std::shared_ptr<VornUiWindowGroup> previous = openWindowGroups[openWindowGroups.size() - 2];
  const std::shared_ptr<VornUiWindowGroup> last = openWindowGroups.back();
  if (last->Name() == kLobbyGroupName) return;
  // This goes through the ordinary OpenWindow, so closing the shown group and adding the history
  // entry happen there. If previous is already shown, it returns early and appends nothing.
  previous->OpenWindow();
  auto first = std::find(openWindowGroups.begin(), openWindowGroups.end(), previous);
  if (first != openWindowGroups.end()) openWindowGroups.erase(first);
  VornLog::Log(SystemName, "Запус предыдущего окна " + previous->nameGroup);
}

}  // namespace vorn
