// VornTabBarNavigation: a horizontally swiped page view with a tab bar — one page per tab,
// each as wide as the UI manager's main canvas, side by side in a content strip. A fast drag
// moves the strip; on release it eases to the nearest page that has a window, and a slider
// eases under the selected tab. Tapping a tab selects its page. All motion runs in the physics
// step with a smooth-step easing. Depends on VornTabUI, VornUiManager, engine/ui and
// engine/input. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/ui/VornTab.h"
#include "core/ui/VornTabUI.h"
#include "engine/core/Component.h"
#include "engine/core/Templates.h"
#include "engine/math/Glm.h"
#include "engine/ui/RectTransform.h"

namespace vorn {

class VornTabBarNavigation : public engine::Behaviour {
 public:
  // Designer values.
  int currentIdPage = 1;
  std::vector<VornTab> page;
  engine::Ref<engine::ui::RectTransform> content;
  float speedScroll = 10;
  float speedDisableScroll = 5;  // no step reads it
  float sensScroll = 5;
  engine::Ref<engine::ui::RectTransform> contentTabBar;
  engine::Ref<engine::ui::RectTransform> slider;
  std::string tagCast;
  engine::TemplateRef pagePrefab;
  engine::TemplateRef tabPrefab;

  // Runtime state (visible for screens and tests).
  std::vector<engine::Vec2> tabPositions;
  bool isScroll = false;
  std::vector<engine::Ref<VornTabUI>> allTab;
  std::vector<engine::Vec2> contentsPage;
  engine::Vec2 contentVector{0.0f, 0.0f};
  engine::Vec3 lastPointMouse{0.0f, 0.0f, 0.0f};  // no step reads it
  engine::Ref<engine::ui::RectTransform> mainCanvas;
  std::vector<engine::Ref<engine::ui::RectTransform>> pagesSpawn;
  std::vector<engine::Ref<engine::Transform>> tabSpawn;
  float velocity = 0;

  // Builds the pages: one per tab, W x H each at x = W * i, windows shown in them.
  void InitWindows();
  // Builds the tabs and selects currentIdPage.
  void InitTabBar();
  // Selects page id (its tab, when it has a window).
  void SetActiveWindow(int id);
  [[nodiscard]] int SelectedPageId() const { return selectedPageId; }
  void SetSelectedPageId(int id) { SetActiveWindow(id); }
  // True when the first UI object hit at the screen point carries the tag tagCast.
  [[nodiscard]] bool PointerRaycast(engine::Vec2 position) const;
  // 0 (ending the drag) over a blocking object, else the pointer axis "Mouse X".
  [[nodiscard]] float AxisX();
  // The drag detection of the per-frame step.
  void HandleScrolling();
  // The smooth-step easing of one physics step: a * (1 - s) + b * s.
  [[nodiscard]] float Ease(float a, float b) const;

  // Takes the strip's position and the main canvas, then builds pages and tabs.
  void Start() override;
  // Drag detection.
  void Update() override { HandleScrolling(); }
  // Drag, snap and slider motion.
  void FixedUpdate() override;

 private:
  int selectedPageId = 0;
};

}  // namespace vorn
