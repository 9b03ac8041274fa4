// VornTabUI: the tab button of a swiped tab view. One tab is selected across the whole program
// (held weakly, so a destroyed tab is simply forgotten); a tab without a window is greyed and
// ignores taps. Its animator shows the selected look through the bool "Enabled".
// Depends on engine/ui, engine/render Animator. Main thread only.
#pragma once

#include "core/ui/VornTab.h"
#include "engine/core/Component.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vorn {

class VornTabBarNavigation;

class VornTabUI : public engine::Behaviour {
 public:
  enum class StateTab { Disabled = 0, Enabled = 1, Selected = 2, UnSelected = 3 };
  // The animator's parameter of the selected look.
  static constexpr const char* kAnimatorEnabled = "Enabled";

  // Icon, label and animator (designer values; InitTab takes the object's own animator).
  engine::Ref<engine::ui::Image> iconsTab;
  engine::Ref<engine::ui::Text> nameTab;
  engine::Ref<engine::Animator> animator;

  // Shows the page's icon and label; Disabled (greyed) without a window, else Enabled.
  void InitTab(const VornTab& tab, VornTabBarNavigation& navigation, int id);
  // Makes this the selected tab (the previous one becomes UnSelected); nothing when Disabled.
  void SetStateTab();
  // Any state but Disabled: selects its page on the navigation (bound to the tab's button).
  void Click();

  [[nodiscard]] StateTab CurrentStateTab() const { return stateTab; }
  // Stores the state and shows it; a value outside StateTab is std::out_of_range.
  void SetCurrentStateTab(StateTab value);
  // The page index.
  [[nodiscard]] int SelectionID() const { return selectionID; }

  // The selected tab of the program, or null (also once it is destroyed).
  [[nodiscard]] static VornTabUI* SelectedTab() { return _selectedTab.Get(); }
  // Forgets the selected tab (tests run many worlds in one process).
  static void ResetForTests() { _selectedTab = nullptr; }

 private:
  void SetAnimatorEnabled(bool value) const;

  StateTab stateTab = StateTab::Disabled;
  inline static engine::Ref<VornTabUI> _selectedTab;
  engine::Ref<engine::Transform> currentTransform;
  int selectionID = 0;
  engine::Ref<VornTabBarNavigation> vornTabBarNavigation;
};

}  // namespace vorn
