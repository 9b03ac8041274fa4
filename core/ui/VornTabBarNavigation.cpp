// VornTabBarNavigation: building pages and tabs, drag detection, and the eased motion of the
// strip and the slider. Depends on VornUiManager, engine/ui UiSystem and engine/input Input.
// Main thread only.
#include "core/ui/VornTabBarNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/foundation/VornLog.h"
#include "core/ui/VornUiManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace vorn {
namespace {
// Lays out pages and tabs once, then slides the strip in fixed steps towards either the drag or
// the selected page. Start has to fill contentsPage, tabSpawn and allTab, which share the page
// index, before FixedUpdate reads them. Update only raises or clears isScroll; FixedUpdate does
// the moving. Taps and drags both write selectedPageId, which decides where the strip and slider
// come to rest.
constexpr const char* kMouseX = "Mouse X";
// A drag starts once the pointer axis exceeds this in one frame.
constexpr float kDragAxisThreshold = 1.0f;
}  // namespace

void VornTabBarNavigation::Start() {
  if (engine::ui::RectTransform* strip = content.Get()) contentVector = strip->anchoredPosition();
  // Has to come before InitWindows, which takes the size of the strip and of each page from this
  // canvas.
  if (VornUiManager* manager = VornUiManager::Instance()) mainCanvas = manager->mainCanvas;
  InitWindows();
  InitTabBar();
}

void VornTabBarNavigation::InitWindows() {
  engine::ui::RectTransform& strip = *content;
  const engine::Vec2 size = mainCanvas->rect().Size();
  contentsPage.assign(page.size(), engine::Vec2(0.0f, 0.0f));
  pagesSpawn.assign(page.size(), nullptr);
  strip.SetSizeDelta(size);
  for (size_t i = 0; i < page.size(); ++i) {
    engine::GameObject& pageObject = engine::Instantiate(pagePrefab, &strip, false);
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(&pageObject.transform());
    if (rect == nullptr)
      throw std::logic_error("the page template '" + pagePrefab.Name() + "' must be a UI object (a rect transform)");
    rect->SetAnchoredPosition(engine::Vec2(size.x * static_cast<float>(i), 0.0f));
    rect->SetSizeDelta(size);
    if (const auto& window = page[i].window) {
      window->Init(rect);
      window->ChangeState(true);
    }
    // Stores the strip position that brings this page into view, the opposite of the page's own
    // offset: with a width of 1080, page 2 sits at x = 2160 and is shown with the strip at -2160.
    contentsPage[i] = -rect->anchoredPosition();
    pagesSpawn[i] = engine::Ref<engine::ui::RectTransform>(rect);
  }
}

void VornTabBarNavigation::InitTabBar() {
  tabPositions.assign(page.size(), engine::Vec2(0.0f, 0.0f));
  tabSpawn.assign(page.size(), nullptr);
  allTab.assign(page.size(), nullptr);
  for (size_t i = 0; i < page.size(); ++i) {
    VornTabUI& tab = engine::InstantiateAs<VornTabUI>(tabPrefab, contentTabBar.Get());
    allTab[i] = engine::Ref<VornTabUI>(&tab);
    tab.InitTab(page[i], *this, static_cast<int>(i));
    if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(&tab.transform()))
      tabPositions[i] = rect->anchoredPosition();
    tabSpawn[i] = engine::Ref<engine::Transform>(&tab.transform());
  }
  // Set directly because SetStateTab does nothing for a tab without a window, yet the strip still
  // needs a page to rest on. currentIdPage must be a valid page index, or the at() below throws.
  selectedPageId = currentIdPage;
  allTab.at(static_cast<size_t>(currentIdPage))->SetStateTab();
}

void VornTabBarNavigation::SetActiveWindow(int id) {
  selectedPageId = id;
  allTab.at(static_cast<size_t>(id))->SetStateTab();
  VornLog::Log("VornTabBarNavigation", "Set id window " + std::to_string(id));
}

bool VornTabBarNavigation::PointerRaycast(engine::Vec2 position) const {
  // An empty tag names no object: nothing blocks the drag.
  if (tagCast.empty()) return false;
  const auto hits = engine::ui::UiSystem::Current().Raycast(position);
  // Only the front hit counts: a tagged object lying under another one does not block the drag.
  if (hits.empty()) return false;
  const engine::GameObject* hit = hits.front().gameObject.Get();
  return hit != nullptr && hit->CompareTag(tagCast);
}

float VornTabBarNavigation::AxisX() {
  const engine::Vec3 pointer = engine::Input::mousePosition();
  if (PointerRaycast(engine::Vec2(pointer.x, pointer.y))) {
    isScroll = false;
    return 0;
  }
  return engine::Input::GetAxis(kMouseX);
}

void VornTabBarNavigation::HandleScrolling() {
  // The threshold applies to starting only. Once isScroll is set, slower movement keeps dragging
  // until the button is released or AxisX meets a blocking object.
  if (engine::Input::GetMouseButton(0) && std::abs(engine::Input::GetAxis(kMouseX)) > kDragAxisThreshold)
    isScroll = true;
  if (engine::Input::GetMouseButtonUp(0)) isScroll = false;
}

float VornTabBarNavigation::Ease(float a, float b) const {
  // The clamp keeps s between 0 and 1, so a step never overshoots b. With a 0.02 s step and
  // speedScroll 10, t = 0.2 and s = 0.12 - 0.016 = 0.104, so each step covers 10.4% of the
  // remaining distance.
  const float t = std::clamp(engine::Time::FixedDeltaTime() * speedScroll, 0.0f, 1.0f);
  const float s = 3 * t * t - 2 * t * t * t;
  return a * (1 - s) + b * s;
}

void VornTabBarNavigation::FixedUpdate() {
  engine::ui::RectTransform* strip = content.Get();
  if (strip == nullptr) return;
  float x = 0;
  if (isScroll) {
    const float axis = AxisX();
    velocity += axis * sensScroll;
    float best = std::numeric_limits<float>::max();
    const float current = strip->anchoredPosition().x;
    for (size_t i = 0; i < page.size() && i < contentsPage.size(); ++i) {
      if (!page[i].window) continue;
      const float d = std::abs(current - contentsPage[i].x);
      // Each closer page is selected as the loop goes, so the last one chosen is the nearest. With
      // pages at 0, -1080 and -2160 and the strip at -700, the distances 700, 380 and 1460 select
      // page 0, then page 1. On a tie the lower index stays.
      if (d < best) {
        selectedPageId = static_cast<int>(i);
        if (VornTabUI* tab = allTab.at(i).Get()) tab->SetStateTab();
        best = d;
      }
    }
    // The drag is eased as well: an axis of 2 with sensScroll 5 aims 10 units away, of which one
    // step covers only the eased share.
    x = Ease(contentVector.x, contentVector.x + velocity);
  } else {
    x = Ease(contentVector.x, contentsPage.at(static_cast<size_t>(selectedPageId)).x);
  }
  contentVector.x = x;
  strip->SetAnchoredPosition(engine::Vec2(x, contentVector.y));
  // Cleared each step so that one step's drag does not carry over into the next.
  velocity = 0;
  if (engine::ui::RectTransform* highlight = slider.Get()) {
    const engine::Transform* target = tabSpawn.at(static_cast<size_t>(selectedPageId)).Get();
    if (target != nullptr) {
      const engine::Vec2 at = highlight->anchoredPosition();
      // Reads the tab's live position rather than tabPositions, so a tab that moves after
      // InitTabBar is still followed.
      highlight->SetAnchoredPosition(engine::Vec2(Ease(at.x, target->LocalPosition().x), at.y));
    }
  }
}

}  // namespace vorn
