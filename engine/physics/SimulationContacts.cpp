// Contact tracking: after each step, the touching collider pairs are read from Bullet's
// manifolds and compared with the previous step's; the resulting enter/stay/exit hooks are
// collected first and delivered afterwards, so hooks may change the world freely.
// Main thread only.
#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Simulation.h"

namespace engine::physics_detail {
namespace {
// Contact points closer than this count as touching. Bullet keeps points a little beyond
// the surfaces; a resting body hovers within a few millimetres of zero.
constexpr float kTouchDistance = 0.005f;

bool Qualifies(const ColliderRecord& a, const ColliderRecord& b) {
  if (a.attached != nullptr && a.attached == b.attached) return false;
  if (a.trigger || b.trigger) return a.attached != nullptr || b.attached != nullptr;
  const auto dynamic = [](const ColliderRecord& r) { return r.part != nullptr && !r.part->rigidbody->IsKinematic(); };
  return dynamic(a) || dynamic(b);
}

glm::vec3 VelocityOf(const ColliderRecord& r) {
  if (r.attached == nullptr) return glm::vec3(0);
  Simulation::SettleVelocity(*r.attached);
  return ToGlm(r.attached->body->getLinearVelocity());
}

void CallHook(Component& target, HookKind kind, Collider& other, const Collision* collision) {
  switch (kind) {
    case HookKind::TriggerEnter:
      target.OnTriggerEnter(other);
      break;
    case HookKind::TriggerStay:
      target.OnTriggerStay(other);
      break;
    case HookKind::TriggerExit:
      target.OnTriggerExit(other);
      break;
    case HookKind::CollisionEnter:
      target.OnCollisionEnter(*collision);
      break;
    case HookKind::CollisionExit:
      target.OnCollisionExit(*collision);
      break;
  }
}

// Calls the hook on every live component of the object, re-checking before each call that
// the object is still alive and active and that both colliders still exist.
void DeliverToObject(GameObject& go, HookKind kind, const Ref<Collider>& self, const Ref<Collider>& other,
                     const Collision* collision) {
  for (Component* component : go.Components()) {
    if (!go.IsAlive() || !go.ActiveInHierarchy() || !self || !self->IsActiveAndEnabled() || !other) return;
    if (!component->IsAlive()) continue;
    try {
      CallHook(*component, kind, *other, collision);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
}

void DeliverSide(HookKind kind, const TouchingPair& pair, bool sideA) {
  const Ref<Collider>& self = sideA ? pair.a : pair.b;
  const Ref<Collider>& other = sideA ? pair.b : pair.a;
  const Ref<Rigidbody>& selfBody = sideA ? pair.bodyA : pair.bodyB;
  Collider* selfCollider = self.Get();
  Collider* otherCollider = other.Get();
  if (selfCollider == nullptr || otherCollider == nullptr) return;

  std::optional<Collision> collision;
  if (kind == HookKind::CollisionEnter || kind == HookKind::CollisionExit) {
    collision.emplace(Collision{*otherCollider, (sideA ? pair.bodyB : pair.bodyA).Get(), {}, {}, {}});
    if (kind == HookKind::CollisionEnter) {
      collision->contacts = pair.points;
      if (!sideA)
        for (ContactPoint& p : collision->contacts) p.normal = -p.normal;
    }
    collision->relativeVelocity = sideA ? pair.velocityA - pair.velocityB : pair.velocityB - pair.velocityA;
    collision->impulse = sideA ? pair.impulseOnA : -pair.impulseOnA;
  }
  const Collision* hit = collision ? &*collision : nullptr;

  GameObject& own = selfCollider->gameObject();
  DeliverToObject(own, kind, self, other, hit);
  if (Rigidbody* rb = selfBody.Get(); rb != nullptr && &rb->gameObject() != &own)
    DeliverToObject(rb->gameObject(), kind, self, other, hit);
}

}  // namespace

void Simulation::CollectContacts() {
  // The touching points of this step, keyed by their pair and then by the order Bullet lists
  // them; sorted, each pair's points lie together in that order. The buffers keep their room
  // from step to step.
  _samples.clear();
  const int manifolds = _dispatcher->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(m);
    for (int k = 0; k < manifold->getNumContacts(); ++k) {
      const btManifoldPoint& pt = manifold->getContactPoint(k);
      if (pt.getDistance() > kTouchDistance) continue;
      ColliderRecord* ca = Resolve(manifold->getBody0(), pt.m_index0);
      ColliderRecord* cb = Resolve(manifold->getBody1(), pt.m_index1);
      if (ca == nullptr || cb == nullptr || ca == cb || !Qualifies(*ca, *cb)) continue;
      // Bullet's normal lies on body 1 and points towards body 0.
      glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);
      if (ca->collider->GetInstanceID() > cb->collider->GetInstanceID()) {
        std::swap(ca, cb);
        normal = -normal;
      }
      _samples.push_back(
          {ca->collider->GetInstanceID(),
           cb->collider->GetInstanceID(),
           static_cast<int>(_samples.size()),
           ca,
           cb,
           {ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), normal, pt.getDistance()},
           pt.getAppliedImpulse()});
    }
  }
  std::sort(_samples.begin(), _samples.end(), [](const ContactSample& x, const ContactSample& y) {
    if (x.idA != y.idA) return x.idA < y.idA;
    if (x.idB != y.idB) return x.idB < y.idB;
    return x.sequence < y.sequence;
  });

  // This step's pairs, in key order, built over the records of the step before last so that
  // their point lists keep their room.
  size_t used = 0;
  for (size_t i = 0; i < _samples.size();) {
    const ContactSample& first = _samples[i];
    if (used == _touchingNext.size()) _touchingNext.emplace_back();
    TouchingPair& tp = _touchingNext[used++];
    ColliderRecord& ca = *first.a;
    ColliderRecord& cb = *first.b;
    tp.idA = first.idA;
    tp.idB = first.idB;
    tp.a = Ref<Collider>(ca.collider);
    tp.b = Ref<Collider>(cb.collider);
    tp.bodyA = ca.attached != nullptr ? Ref<Rigidbody>(ca.attached->rigidbody) : Ref<Rigidbody>();
    tp.bodyB = cb.attached != nullptr ? Ref<Rigidbody>(cb.attached->rigidbody) : Ref<Rigidbody>();
    tp.trigger = ca.trigger || cb.trigger;
    // Only collision hooks carry the bodies' velocities.
    tp.velocityA = tp.trigger ? glm::vec3(0) : VelocityOf(ca);
    tp.velocityB = tp.trigger ? glm::vec3(0) : VelocityOf(cb);
    tp.points.clear();
    tp.impulseOnA = glm::vec3(0);
    for (; i < _samples.size() && _samples[i].idA == tp.idA && _samples[i].idB == tp.idB; ++i) {
      // Trigger hooks carry no points.
      if (!tp.trigger) tp.points.push_back(_samples[i].point);
      tp.impulseOnA += _samples[i].point.normal * _samples[i].impulse;
    }
  }
  _touchingNext.erase(_touchingNext.begin() + static_cast<std::ptrdiff_t>(used), _touchingNext.end());

  const auto enter = [](bool trigger) { return trigger ? HookKind::TriggerEnter : HookKind::CollisionEnter; };
  const auto exit = [](bool trigger) { return trigger ? HookKind::TriggerExit : HookKind::CollisionExit; };
  const auto before = [](const TouchingPair& x, const TouchingPair& y) {
    return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
  };
  const auto same = [](const TouchingPair& x, const TouchingPair& y) { return x.idA == y.idA && x.idB == y.idB; };
  // Both lists are in key order: one walk finds each pair's previous state.
  auto previous = _touching.begin();
  for (const TouchingPair& tp : _touchingNext) {
    while (previous != _touching.end() && before(*previous, tp)) ++previous;
    if (previous == _touching.end() || !same(*previous, tp)) {
      _pending.push_back({enter(tp.trigger), tp});
    } else if (previous->trigger != tp.trigger) {
      _pending.push_back({exit(previous->trigger), *previous});
      _pending.push_back({enter(tp.trigger), tp});
    } else if (tp.trigger) {
      _pending.push_back({HookKind::TriggerStay, tp});
    }
  }
  auto current = _touchingNext.begin();
  for (const TouchingPair& old : _touching) {
    while (current != _touchingNext.end() && before(*current, old)) ++current;
    if (current != _touchingNext.end() && same(*current, old)) continue;
    // Pairs of a collider that left the world were dropped already; these stopped touching.
    _pending.push_back({exit(old.trigger), old});
    _pending.back().pair.points.clear();
  }
  _touching.swap(_touchingNext);
}

void Simulation::DropPairsOf(int colliderId) {
  std::erase_if(_touching, [&](const TouchingPair& tp) { return tp.idA == colliderId || tp.idB == colliderId; });
  std::erase_if(_pending, [&](const PendingHook& h) { return h.pair.idA == colliderId || h.pair.idB == colliderId; });
}

void Simulation::DeliverContacts() {
  std::vector<PendingHook> hooks;
  hooks.swap(_pending);
  for (const PendingHook& h : hooks) {
    DeliverSide(h.kind, h.pair, true);
    DeliverSide(h.kind, h.pair, false);
  }
  // Hands the list's room back for the next step, unless a hook queued hooks meanwhile.
  hooks.clear();
  if (_pending.empty()) _pending.swap(hooks);
}

}  // namespace engine::physics_detail
