// DestroyedProps: breaks around a hit piece, the whole burst and the authoring search.
// Depends on DestroyedPropsDecal and engine/core Transform. Main thread only.
#include "game/world/DestroyedProps.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/world/DestroyedPropsDecal.h"

namespace game {

void DestroyedProps::DropDestroyed() {
  std::erase_if(_decals, [](const engine::Ref<DestroyedPropsDecal>& decal) { return !decal; });
}

std::vector<DestroyedPropsDecal*> DestroyedProps::GetRadiusDecal(DestroyedPropsDecal& target) {
  DropDestroyed();
  const glm::vec3 centre = target.transform().LocalPosition();
  std::vector<DestroyedPropsDecal*> inside;
  for (const engine::Ref<DestroyedPropsDecal>& entry : _decals) {
    DestroyedPropsDecal* decal = entry.Get();
    if (glm::distance(decal->transform().LocalPosition(), centre) <= _radiusExplosion) inside.push_back(decal);
  }
  return inside;
}

void DestroyedProps::CollisionDecal(DestroyedPropsDecal& decal) {
  for (DestroyedPropsDecal* piece : GetRadiusDecal(decal)) {
    // Out of the list before it flies: its death listeners may already break the prop again.
    const auto listed = std::find_if(_decals.begin(), _decals.end(),
                                     [piece](const engine::Ref<DestroyedPropsDecal>& e) { return e.Get() == piece; });
    if (listed == _decals.end()) continue;
    _decals.erase(listed);
    piece->Explosion();
  }
  DropDestroyed();
  if (static_cast<int>(_decals.size()) <= kBurstCount) Explosion();
}

void DestroyedProps::AddDecal(DestroyedPropsDecal& decal) { _decals.emplace_back(&decal); }

void DestroyedProps::Explosion() {
  // Taken out first, so a break raised from a death listener finds nothing left to push.
  std::vector<engine::Ref<DestroyedPropsDecal>> burst;
  burst.swap(_decals);
  for (const engine::Ref<DestroyedPropsDecal>& entry : burst) {
    if (DestroyedPropsDecal* decal = entry.Get()) decal->Explosion();
  }
}

void DestroyedProps::AutoSearchDecal() {
  _decals.clear();
  for (DestroyedPropsDecal* decal : gameObject().GetComponentsInChildren<DestroyedPropsDecal>(true))
    _decals.emplace_back(decal);
}

}  // namespace game
