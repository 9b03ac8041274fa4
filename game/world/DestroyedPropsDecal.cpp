// DestroyedPropsDecal: the piece's target answers, its flight and its contacts. Depends on
// DestroyedProps, RailCar, GameEvent, engine/physics and engine/core Random and World.
// Main thread only.
#include "game/world/DestroyedPropsDecal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/flow/GameEvent.h"
#include "game/world/DestroyedProps.h"
#include "game/world/RailCar.h"

namespace game {

// Lets one piece of a prop take hits and then fly off as debris. A bullet or a rail car does not
// push the piece directly: the contact goes to the owning prop's CollisionDecal, which picks the
// pieces in range and calls Explosion on each. The body's kinematic flag is the shared state that
// tells an attached piece from a flying one.
void DestroyedPropsDecal::SetProps(DestroyedProps* props) { _props = engine::Ref<DestroyedProps>(props); }

DestroyedProps* DestroyedPropsDecal::Props() const { return _props.Get(); }

glm::vec3 DestroyedPropsDecal::WorldTransform() const { return transform().Position(); }

// A piece without a body counts as not alive, so rail car contacts ignore it.
bool DestroyedPropsDecal::HaveLife() const {
  const engine::Rigidbody* body = _rigidbody.Get();
  return body != nullptr && body->IsKinematic();
}

void DestroyedPropsDecal::Damage(Bullet& /*bullet*/) {
  if (DestroyedProps* props = _props.Get()) props->CollisionDecal(*this);
}

void DestroyedPropsDecal::Explosion() {
  // Listeners run while the body is still kinematic, so HaveLife still answers true inside them.
  _onDead.Invoke(*this);
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    // A kinematic body does not respond to forces, so the flag has to be cleared before the push.
    body->SetIsKinematic(false);
    body->AddForce(engine::Random::InsideUnitSphere() * _forceExplosion, engine::ForceMode::Impulse);
  }
  engine::Destroy(gameObject(), kLifeAfterExplosion);
}

void DestroyedPropsDecal::OnTriggerEnter(engine::Collider& other) {
  // A flying piece is debris: touching the train again must not break or re-push the prop.
  if (!HaveLife() || other.gameObject().GetComponent<RailCar>() == nullptr) return;
  if (DestroyedProps* props = _props.Get()) props->CollisionDecal(*this);
}

void DestroyedPropsDecal::OnEnable() {
  if (!_rigidbody) _rigidbody = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
  // Only empty handles are filled, so a prop given through SetProps is kept; inactive parents are
  // searched too.
  if (!_props) _props = engine::Ref<DestroyedProps>(GetComponentInParent<DestroyedProps>(true));
  if (!_mesh) _mesh = engine::Ref<engine::MeshFilter>(GetComponent<engine::MeshFilter>());
  if (!_collider) _collider = engine::Ref<engine::MeshCollider>(GetComponent<engine::MeshCollider>());
  engine::MeshCollider* collider = _collider.Get();
  engine::MeshFilter* mesh = _mesh.Get();
  if (collider != nullptr && mesh != nullptr && collider->SharedMesh() == nullptr)
    collider->SetSharedMesh(mesh->sharedMesh());
  _haveTarget = false;
}

void DestroyedPropsDecal::OnDisable() { GameEvent::DestroyTarget(*this); }

}  // namespace game
