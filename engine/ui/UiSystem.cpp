// UiSystem: canvas walks for raycasts and drawing, event-system and cache bookkeeping.
// Depends on Canvas, CanvasGroup, Graphic and engine/core World. Main thread only.
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {

// Depth-first in sibling order, which is drawing order: later graphics cover earlier ones.
template <class F>
void WalkTree(Transform& t, GroupState state, int& depth, F& visit) {
  GameObject& go = t.gameObject();
  // Returning here skips the whole branch, so its graphics use up no depth numbers.
  if (!go.ActiveInHierarchy()) return;
  // Applies to the canvas the walk starts at as well as to nested ones; a disabled one hides
  // everything beneath it.
  if (const Canvas* nested = go.GetComponent<Canvas>(); nested != nullptr && !nested->Enabled()) return;
  // `state` is a by-value copy, so a group affects this object and its descendants but not its
  // siblings. Groups are applied before the graphics below, so they also cover graphics on the
  // same object.
  for (const CanvasGroup* g : go.GetComponents<CanvasGroup>())
    if (g->Enabled()) state = g->Apply(state);
  // `depth` is shared by reference across the recursion: a parent's graphic gets 0, its first
  // child's 1, that child's child 2, and the next sibling 3.
  for (Graphic* g : go.GetComponents<Graphic>())
    if (g->Enabled()) visit(*g, state, depth++);
  for (int i = 0; i < t.ChildCount(); ++i) WalkTree(t.GetChild(i), state, depth, visit);
}

}  // namespace

UiSystem& UiSystem::Current() { return World::Current().System<UiSystem>(); }

void UiSystem::RegisterCanvas(Canvas& canvas) {
  // Registering twice must not add a second entry, or the canvas would be walked, hit and drawn
  // twice.
  if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) _canvases.push_back(&canvas);
}

void UiSystem::UnregisterCanvas(Canvas& canvas) { std::erase(_canvases, &canvas); }

std::vector<Canvas*> UiSystem::RootCanvases() const {
  std::vector<Canvas*> roots;
  for (Canvas* c : _canvases)
    if (c->isRootCanvas()) roots.push_back(c);
  // The stable sort keeps registration order among canvases with equal sortingOrder.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  return roots;
}

void UiSystem::RefreshCanvases() {
  for (Canvas* c : RootCanvases()) c->Refresh();
}

template <class F>
void UiSystem::Walk(F&& visit) {
  // Refreshing comes first so that hit tests and world corners in the visit use the current screen
  // size.
  RefreshCanvases();
  const std::vector<Canvas*> roots = RootCanvases();
  for (size_t rank = 0; rank < roots.size(); ++rank) {
    Canvas& canvas = *roots[rank];
    // Groups above the canvas still apply to it.
    GroupState above;
    // The walk starts at the canvas itself, so the effect of its ancestors' groups has to be
    // gathered separately.
    if (Transform* parent = canvas.transform().Parent()) above = CanvasGroup::StateAt(parent->gameObject());
    // Depth restarts for each root canvas, so depths compare only between graphics of the same
    // rank.
    int depth = 0;
    auto call = [&](Graphic& g, const GroupState& state, int d) { visit(canvas, static_cast<int>(rank), g, state, d); };
    WalkTree(canvas.transform(), above, depth, call);
  }
}

std::vector<RaycastResult> UiSystem::Raycast(Vec2 screenPoint) {
  struct Hit {
    RaycastResult result;
    // Kept beside the result because two canvases can share a sortingOrder, while their ranks
    // always differ.
    int rank;
  };
  std::vector<Hit> hits;
  Walk([&](Canvas& canvas, int rank, Graphic& g, const GroupState& state, int depth) {
    // A graphic rejected here has already taken its depth number, so hit depths match those in
    // BuildDrawList for the same tree.
    if (!g.raycastTarget() || !state.blocksRaycasts || !g.Raycast(screenPoint)) return;
    RaycastResult r;
    r.gameObject = Ref<GameObject>(&g.gameObject());
    r.graphic = Ref<Graphic>(&g);
    r.screenPosition = screenPoint;
    r.sortingOrder = canvas.sortingOrder();
    r.depth = depth;
    hits.push_back({r, rank});
  });
  // Canvases are ranked back to front already; within one, higher depth is in front.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    // The canvas decides before depth does: a hit at rank 1, depth 0 comes ahead of one at rank 0,
    // depth 7.
    if (a.rank != b.rank) return a.rank > b.rank;
    return a.result.depth > b.result.depth;
  });
  std::vector<RaycastResult> out;
  out.reserve(hits.size());
  for (Hit& h : hits) {
    // Taken before the push, so the front hit gets 0 and each index equals its position in `out`.
    h.result.index = static_cast<int>(out.size());
    out.push_back(h.result);
  }
  return out;
}

std::vector<UiDrawItem> UiSystem::BuildDrawList() {
  std::vector<UiDrawItem> out;
  Walk([&](Canvas& canvas, int, Graphic& g, const GroupState& state, int depth) {
    UiDrawItem item;
    item.graphic = &g;
    item.color = g.color() * g.tint();
    // Group alpha scales only the alpha channel: 0.8 from colour and tint under a group state of
    // 0.5 gives 0.4. Walk order is already back to front, so this list needs no sort.
    item.color.a *= state.alpha;
    item.corners = g.rectTransform().WorldCorners();
    item.sortingOrder = canvas.sortingOrder();
    item.depth = depth;
    out.push_back(item);
  });
  return out;
}

EventSystem* UiSystem::CurrentEventSystem() const { return _eventSystems.empty() ? nullptr : _eventSystems.back(); }

void UiSystem::AddEventSystem(EventSystem& system) {
  // Removing first prevents duplicates and moves a system added again to the back, which makes it
  // current. When the current one is removed, the one added before it takes over.
  RemoveEventSystem(system);
  _eventSystems.push_back(&system);
}

void UiSystem::RemoveEventSystem(EventSystem& system) { std::erase(_eventSystems, &system); }

std::shared_ptr<Font> UiSystem::CachedFont(const std::string& name) const {
  // Uses find because operator[] would insert an empty entry for an unknown name; a miss returns
  // null and leaves loading to the caller.
  auto it = _fonts.find(name);
  return it == _fonts.end() ? nullptr : it->second;
}

std::shared_ptr<Sprite> UiSystem::CachedSprite(const std::string& name) const {
  auto it = _sprites.find(name);
  return it == _sprites.end() ? nullptr : it->second;
}

}  // namespace engine::ui
