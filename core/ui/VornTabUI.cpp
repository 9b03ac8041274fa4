// VornTabUI: tab states, selection and clicks. Depends on VornTabBarNavigation.
// Main thread only.
#include "core/ui/VornTabUI.h"

#include <stdexcept>

#include <fmt/format.h>

#include "core/ui/VornTabBarNavigation.h"

namespace vorn {
namespace {
// Moves one program-wide selection between tabs and shows each state by icon colour or animator.
// The navigation calls InitTab first and SetStateTab whenever a page is chosen; Click runs the
// other way, through SetActiveWindow, which calls back into SetStateTab. Disabled tabs leave both
// early.
const engine::Color kGreyedIcon{1.0f, 1.0f, 1.0f, 0.5f};
const engine::Color kOpaqueIcon{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void VornTabUI::InitTab(const VornTab& tab, VornTabBarNavigation& navigation, int id) {
  if (engine::ui::Image* icon = iconsTab.Get()) icon->SetSprite(tab.iconTab);
  if (engine::ui::Text* label = nameTab.Get()) label->SetText(tab.nameTab);
  SetCurrentStateTab(tab.window ? StateTab::Enabled : StateTab::Disabled);
  vornTabBarNavigation = engine::Ref<VornTabBarNavigation>(&navigation);
  selectionID = id;
  currentTransform = engine::Ref<engine::Transform>(&transform());
  if (auto* own = GetComponent<engine::Animator>()) animator = engine::Ref<engine::Animator>(own);
}

void VornTabUI::SetAnimatorEnabled(bool value) const {
  if (engine::Animator* a = animator.Get()) a->SetBool(kAnimatorEnabled, value);
}

void VornTabUI::SetCurrentStateTab(StateTab value) {
  stateTab = value;
  switch (value) {
    case StateTab::Disabled:
      if (engine::ui::Image* icon = iconsTab.Get()) icon->SetColor(kGreyedIcon);
      return;
    case StateTab::Enabled:
      if (engine::ui::Image* icon = iconsTab.Get()) icon->SetColor(kOpaqueIcon);
      return;
    case StateTab::Selected:
      SetAnimatorEnabled(true);
      return;
    case StateTab::UnSelected:
      SetAnimatorEnabled(false);
      return;
  }
  // Reached only by a value cast from outside the enum, such as 4, since each named state returns
  // above; stateTab already holds that value when this throws.
  throw std::out_of_range(
      fmt::format("{} is not a tab state; use Disabled (0), Enabled (1), Selected (2) or "
                  "UnSelected (3)",
                  static_cast<int>(value)));
}

void VornTabUI::SetStateTab() {
  // Leaving before the previous tab is touched keeps the old selection when the requested page has
  // no window.
  if (stateTab == StateTab::Disabled) return;
  // The previous tab may be this one, as happens on repeated drag steps; it passes through
  // UnSelected and ends Selected again.
  if (VornTabUI* previous = _selectedTab.Get()) {
    previous->SetCurrentStateTab(StateTab::UnSelected);
    previous->SetAnimatorEnabled(false);
    _selectedTab = nullptr;
  }
  _selectedTab = engine::Ref<VornTabUI>(this);
  SetCurrentStateTab(StateTab::Selected);
  SetAnimatorEnabled(true);
}

void VornTabUI::Click() {
  // Without this test the navigation would store the id and slide to the empty page, because
  // SetActiveWindow does not check for a window.
  if (stateTab == StateTab::Disabled) return;
  if (VornTabBarNavigation* navigation = vornTabBarNavigation.Get()) navigation->SetActiveWindow(selectionID);
}

}  // namespace vorn
