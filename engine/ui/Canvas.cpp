// Canvas: fitting the root rect to the screen and registration with the UI system.
// Depends on engine/render Screen, CanvasScaler and UiSystem. Main thread only.
#include "engine/ui/Canvas.h"

#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiObject.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

float Canvas::scaleFactor() const {
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  if (scaler == nullptr || !scaler->Enabled()) return 1.0f;
  return scaler->ComputeScaleFactor(Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().Parent(); t != nullptr; t = t->Parent()) {
    const Canvas* c = t->GetComponent<Canvas>();
    if (c != nullptr && c->IsActiveAndEnabled()) return false;
  }
  return true;
}

Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* t = transform().Parent(); t != nullptr; t = t->Parent()) {
    Canvas* c = t->GetComponent<Canvas>();
    if (c != nullptr && c->IsActiveAndEnabled()) root = c;
  }
  return *root;
}

RectTransform& Canvas::rectTransform() const { return UiObject::Rect(gameObject()); }

void Canvas::Refresh() {
  if (!isRootCanvas()) return;
  const Vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  const float scale = scaleFactor();
  if (screen == _fittedScreen && scale == _fittedScale) return;
  _fittedScreen = screen;
  _fittedScale = scale;
  RectTransform& rt = rectTransform();
  rt.Relayout([&] {
    rt._anchorMin = rt._anchorMax = Vec2(0.0f);
    rt._pivot = Vec2(0.5f);
    rt._sizeDelta = screen / scale;
  });
  // The canvas itself stays centred on the screen whatever anchored position it had.
  rt.SetLocalScale(Vec3(scale, scale, 1.0f));
  rt.SetRotation(QuatIdentity());
  rt.SetPosition(Vec3(screen.x * 0.5f, screen.y * 0.5f, 0.0f));
}

void Canvas::OnEnable() {
  _fittedScale = -1.0f;
  UiSystem::Current().RegisterCanvas(*this);
  Refresh();
}

void Canvas::OnDisable() { UiSystem::Current().UnregisterCanvas(*this); }

}  // namespace engine::ui
