// VornUiWindowGroup: showing and hiding a group's windows through the window manager.
// Depends on VornUiManager. Main thread only.
#include "core/ui/VornUiWindowGroup.h"

#include <stdexcept>

#include <fmt/format.h>

#include "core/ui/VornUiManager.h"

namespace vorn {

// Builds a new list on each call and throws at the first name that does not resolve, so callers
// get either all windows or none.
std::vector<std::shared_ptr<VornUiWindow>> VornUiWindowGroup::Windows() const {
  std::vector<std::shared_ptr<VornUiWindow>> out;
  out.reserve(windows.size());
  for (const auto& ref : windows) {
    auto window = ref.Get();
    if (!window) {
      throw std::runtime_error(fmt::format(
          "the window group \"{}\" names the window \"{}\", which is no asset; add it under assets/resources or "
          "remove it from the group",
          Name(), ref.Name()));
    }
    out.push_back(std::move(window));
  }
  return out;
}

std::shared_ptr<VornUiWindowGroup> VornUiWindowGroup::SharedSelf(const VornUiManager& manager) const {
  // The history holds the shared asset itself, so its entries compare by identity.
  for (const auto& group : manager.windows)
    if (group.get() == this) return group;
  // Covers a group that is not in the manager's list. The pointer comparison accepts the loaded
  // asset only if it is this very object; a different object under the same name ends in the
  // exception below.
  if (auto loaded = engine::Resources::Load<VornUiWindowGroup>(Name()); loaded.get() == this) return loaded;
  throw std::logic_error(
      fmt::format("the window group \"{}\" is neither in the UI settings nor a loaded asset; add it to windowGroups of "
                  "VornUiManagerSettings",
                  Name()));
}

// A window whose instance exists is left as it is, because Init returns early, so two groups that
// refer to the same window asset share one instance.
void VornUiWindowGroup::InitWindows(engine::Transform* parent) {
  for (const auto& window : Windows()) window->Init(parent);
}

void VornUiWindowGroup::OpenWindow() {
  if (isEnabledWindow || !VornUiManager::HasInstance()) return;
  VornUiManager& manager = *VornUiManager::Instance();
  // Resolved before anything is closed or recorded: if SharedSelf throws, the group shown until
  // now stays open and the history is unchanged.
  std::shared_ptr<VornUiWindowGroup> self = SharedSelf(manager);
  // This group's own flag is still false here, so its CloseWindow call inside the loop does
  // nothing. Setting the flag before this line would make the loop hide the group and clear the
  // flag again.
  manager.CloseAllGroup();
  manager.openWindowGroups.push_back(std::move(self));
  for (const auto& window : Windows()) window->ChangeState(true);
  isEnabledWindow = true;
}

void VornUiWindowGroup::CloseWindow() {
  // The flag test makes CloseAllGroup cheap: groups that are not shown return here without
  // resolving their windows.
  if (!isEnabledWindow || !VornUiManager::HasInstance()) return;
  for (const auto& window : Windows()) window->ChangeState(false);
  isEnabledWindow = false;
}

void VornUiWindowGroup::OpenLastWindow() {
  if (VornUiManager::HasInstance()) VornUiManager::Instance()->OpenLastWindow();
}

}  // namespace vorn
