// Helpers for UI tests: a canvas covering the default screen and rect objects placed in it.
// Depends on engine/ui and the test world. Main thread only.
#pragma once

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiObject.h"
#include "tests/support/TestWorld.h"

namespace engine::ui::testing {

class UiTest : public engine::testing::TestWorld {
 protected:
  // A root canvas with the given sorting order (1280x720 screen, scale 1).
  Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject& go = UiObject::Create(name);
    Canvas& canvas = go.AddComponent<Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    return canvas;
  }
  // A rect under `parent` placed by its lower-left corner and size, anchored to the parent's
  // lower-left corner, with an Image so it takes hits.
  static RectTransform& MakeRect(Transform& parent, const std::string& name, Vec2 min, Vec2 size,
                                 bool withImage = true) {
    GameObject& go = UiObject::Create(name, &parent);
    RectTransform& rt = UiObject::Rect(go);
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(min);
    if (withImage) go.AddComponent<Image>();
    return rt;
  }
};

}  // namespace engine::ui::testing
