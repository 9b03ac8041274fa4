// DestroyedProps: a level prop made of loose pieces that hold together until a bullet or a rail
// car hits one; the pieces around the hit fly off, and once 20 or fewer are left the rest
// bursts. Owns the list of attached pieces. Depends on DestroyedPropsDecal. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class DestroyedPropsDecal;

class DestroyedProps : public engine::Behaviour {
 public:
  // A prop with this many attached pieces or fewer after a break bursts whole.
  static constexpr int kBurstCount = 20;

  // Breaks the listed pieces around `decal` out of the prop (each leaves the list, then flies
  // off); bursts the rest when 20 or fewer are left.
  void CollisionDecal(DestroyedPropsDecal& decal);
  // A new list of the listed pieces, in list order, whose local position lies within the break
  // radius of `target`'s (inclusive); `target` itself is in it while it is listed. Pieces
  // destroyed meanwhile are dropped from the list first.
  [[nodiscard]] std::vector<DestroyedPropsDecal*> GetRadiusDecal(DestroyedPropsDecal& target);
  // Every listed piece flies off, in order, and the list is emptied: a burst piece is never
  // pushed again by a later break.
  void Explosion();
  // Lists every piece found among the prop's children, inactive ones included (authoring).
  void AutoSearchDecal();

  // --- designer data (template builders and tests) ---
  // Appends an attached piece. Defined where the piece type is complete: clang checks the
  // handle's constraints on it here already.
  void AddDecal(DestroyedPropsDecal& decal);
  // The break radius, measured between the pieces' local positions.
  void SetRadiusExplosion(float radius) { _radiusExplosion = radius; }
  [[nodiscard]] float RadiusExplosion() const { return _radiusExplosion; }

  // The pieces still attached, in list order (entries of destroyed pieces read null).
  [[nodiscard]] const std::vector<engine::Ref<DestroyedPropsDecal>>& Decals() const { return _decals; }

 private:
  // Forgets pieces whose objects are gone: they can neither be measured nor pushed.
  void DropDestroyed();

  std::vector<engine::Ref<DestroyedPropsDecal>> _decals;
  float _radiusExplosion = 0;
};

}  // namespace game
