// EventSystem: pointer state per mouse button and handler dispatch.
// Depends on UiSystem, PointerHandlers, engine/input Input and engine/core Log. Main thread only.
#include "engine/ui/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

// The enabled components of the object that implement the handler.
template <class Handler>
std::vector<Component*> HandlersOn(GameObject& go) {
  // Execute loops over this copy, so a handler that adds a component to the object does not
  // disturb the loop that is calling it.
  std::vector<Component*> out;
  for (Component* c : go.Components())
    if (dynamic_cast<Handler*>(c) != nullptr && c->IsActiveAndEnabled()) out.push_back(c);
  return out;
}

// The first object from `start` upwards with a handler of the kind.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
  // An object whose handlers are all disabled counts as having none, so the search goes on to its
  // parent. A null start, as after a press on empty space, gives null.
  for (GameObject* go = start; go != nullptr;) {
    if (!HandlersOn<Handler>(*go).empty()) return go;
    Transform* parent = go->transform().Parent();
    go = parent != nullptr ? &parent->gameObject() : nullptr;
  }
  return nullptr;
}

// Runs the handlers of one object; one that throws is logged and the rest still run, as a
// broken widget must not stop the UI.
template <class Handler, class Call>
void Execute(GameObject* target, Call call) {
  if (target == nullptr) return;
  for (Component* c : HandlersOn<Handler>(*target)) {
    Ref<Component> alive(c);
    if (!alive) continue;
    try {
      call(*dynamic_cast<Handler*>(c));
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

}  // namespace

EventSystem* EventSystem::current() { return World::HasCurrent() ? UiSystem::Current().CurrentEventSystem() : nullptr; }

void EventSystem::OnEnable() {
  UiSystem::Current().AddEventSystem(*this);
  for (size_t i = 0; i < _pointers.size(); ++i) {
    // Starts from a fresh Pointer so that no press or drag from before a disable carries over. The
    // ids are -1, -2 and -3 for buttons 0, 1 and 2.
    _pointers[i] = Pointer{};
    _pointers[i].data.button = static_cast<InputButton>(i);
    _pointers[i].data.pointerId = -1 - static_cast<int>(i);
  }
}

void EventSystem::OnDisable() {
  // Open presses are closed first, so their handlers still run with this system registered.
  CancelAll();
  UiSystem::Current().RemoveEventSystem(*this);
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  results = UiSystem::Current().Raycast(eventData.position);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) const {
  return UiSystem::Current().Raycast(screenPoint);
}

bool EventSystem::IsPointerOverGameObject(int /*pointerId*/) const {
  // All pointer ids share the one mouse position on the desktop.
  const Vec3 p = Input::mousePosition();
  // Casts its own ray instead of reading the stored pointer data, so the answer does not depend on
  // whether Process has run this frame.
  return !UiSystem::Current().Raycast(Vec2(p.x, p.y)).empty();
}

void EventSystem::Process() {
  // Only the current event system dispatches; with several enabled, each click would otherwise be
  // delivered more than once.
  if (UiSystem::Current().CurrentEventSystem() != this) return;
  const Vec3 mouse = Input::mousePosition();
  const Vec2 position(mouse.x, mouse.y);
  const Vec2 delta = Input::mouseDelta();
  for (size_t i = 0; i < _pointers.size(); ++i) {
    const int button = static_cast<int>(i);
    Pointer& p = _pointers[i];
    const bool down = Input::GetMouseButtonDown(button);
    const bool up = Input::GetMouseButtonUp(button);
    // The order lets a button that goes down and up within one frame get a press and then a
    // release. The held step is skipped in the release frame, so movement in that frame neither
    // starts a drag nor sends OnDrag.
    if (down) ProcessPress(p, position);
    if (p.pressed && !up) ProcessHeld(p, position, delta);
    if (up && p.pressed) ProcessRelease(p, position);
  }
}

void EventSystem::ProcessPress(Pointer& p, Vec2 position) {
  PointerEventData& d = p.data;
  d.Reset();
  d.position = d.pressPosition = position;
  d.delta = Vec2(0.0f);
  d.dragging = false;
  d.eligibleForClick = true;
  const std::vector<RaycastResult> hits = RaycastAll(position);
  d.pointerCurrentRaycast = d.pointerPressRaycast = hits.empty() ? RaycastResult{} : hits.front();
  GameObject* hit = d.pointerPressRaycast.gameObject.Get();
  p.pressed = true;
  p.pressHit = Ref<GameObject>(hit);
  GameObject* downTarget = FindHandler<IPointerDownHandler>(hit);
  GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit);
  p.clickTarget = Ref<GameObject>(clickTarget);
  // Falls back to the click target, so a widget that handles clicks but not presses is still
  // recorded as the pressed object.
  d.pointerPress = Ref<GameObject>(downTarget != nullptr ? downTarget : clickTarget);
  // The search is for IDragHandler alone, and begin and end events go to the object found here. An
  // object with only a begin or end handler is therefore not picked.
  d.pointerDrag = Ref<GameObject>(FindHandler<IDragHandler>(hit));
  if (clickTarget != nullptr) {
    const float now = Time::UnscaledTime();
    // Presses in quick succession on the same target count up, as double-clicks do.
    d.clickCount = (now - d.clickTime < 0.3f) ? d.clickCount + 1 : 1;
    // Moves with each such press, so the 0.3 s window runs from the previous one: after a long
    // pause, presses at 1.0, 1.2 and 1.4 s count 1, 2 and 3.
    d.clickTime = now;
  }
  Execute<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void EventSystem::ProcessHeld(Pointer& p, Vec2 position, Vec2 delta) {
  PointerEventData& d = p.data;
  d.position = position;
  d.delta = delta;
  GameObject* dragTarget = d.pointerDrag.Get();
  if (dragTarget == nullptr) return;
  if (!d.dragging) {
    const Vec2 moved = position - d.pressPosition;
    const float threshold = static_cast<float>(_dragThreshold);
    // Compares squares to avoid a root. With the default threshold of 10, a move of (6, 8) gives
    // 100, which is not below 100, so the drag starts at exactly 10 pixels.
    if (glm::dot(moved, moved) < threshold * threshold) return;
    d.dragging = true;
    // A press that turned into a drag is no longer a click.
    d.eligibleForClick = false;
    Execute<IBeginDragHandler>(dragTarget, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
  }
  // The target is read again because the OnBeginDrag handlers may just have run. The frame that
  // starts a drag can send both events, while a pointer at rest sends none.
  if (delta != Vec2(0.0f)) Execute<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::ProcessRelease(Pointer& p, Vec2 position) {
  PointerEventData& d = p.data;
  d.position = position;
  const std::vector<RaycastResult> hits = RaycastAll(position);
  d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  // The search starts from the object hit at the press, not the one now under the pointer, so a
  // widget that saw the press also hears the release when the pointer has left it.
  Execute<IPointerUpHandler>(FindHandler<IPointerUpHandler>(p.pressHit.Get()),
                             [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  GameObject* releaseClick = FindHandler<IPointerClickHandler>(d.pointerCurrentRaycast.gameObject.Get());
  // Handlers are compared, not the objects hit: pressing a button's label and releasing over its
  // background is still a click, as both searches end at the button.
  if (d.eligibleForClick && releaseClick != nullptr && p.clickTarget.Get() == releaseClick) {
    Execute<IPointerClickHandler>(releaseClick, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  }
  if (d.dragging) Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  // Cleared only after the handlers have run, since they receive this same data and may read the
  // drag state or targets.
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.pointerDrag = nullptr;
  p.pressed = false;
  p.pressHit = nullptr;
  p.clickTarget = nullptr;
}

// Ends each open press without a click, so widgets do not stay in a pressed or dragged state.
void EventSystem::CancelAll() {
  for (Pointer& p : _pointers) {
    if (!p.pressed) continue;
    if (p.data.dragging) {
      Execute<IEndDragHandler>(p.data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
    }
    Execute<IPointerUpHandler>(FindHandler<IPointerUpHandler>(p.pressHit.Get()),
                               [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    p.pressed = false;
  }
}

}  // namespace engine::ui
