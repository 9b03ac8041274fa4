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
  return r.attached != nullptr ? ToGlm(r.attached->body->getLinearVelocity()) : glm::vec3(0);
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
  std::map<std::pair<int, int>, TouchingPair> now;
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
      const std::pair<int, int> key{ca->collider->GetInstanceID(), cb->collider->GetInstanceID()};
      auto [it, fresh] = now.try_emplace(key);
      TouchingPair& tp = it->second;
      if (fresh) {
        tp.idA = key.first;
        tp.idB = key.second;
        tp.a = Ref<Collider>(ca->collider);
        tp.b = Ref<Collider>(cb->collider);
        if (ca->attached != nullptr) tp.bodyA = Ref<Rigidbody>(ca->attached->rigidbody);
        if (cb->attached != nullptr) tp.bodyB = Ref<Rigidbody>(cb->attached->rigidbody);
        tp.trigger = ca->trigger || cb->trigger;
        tp.velocityA = VelocityOf(*ca);
        tp.velocityB = VelocityOf(*cb);
      }
      tp.points.push_back(
          {ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), normal, pt.getDistance()});
      tp.impulseOnA += normal * pt.getAppliedImpulse();
    }
  }

  const auto enter = [](bool trigger) { return trigger ? HookKind::TriggerEnter : HookKind::CollisionEnter; };
  const auto exit = [](bool trigger) { return trigger ? HookKind::TriggerExit : HookKind::CollisionExit; };
  for (const auto& [key, tp] : now) {
    auto previous = _touching.find(key);
    if (previous == _touching.end()) {
      _pending.push_back({enter(tp.trigger), tp});
    } else if (previous->second.trigger != tp.trigger) {
      _pending.push_back({exit(previous->second.trigger), previous->second});
      _pending.push_back({enter(tp.trigger), tp});
    } else if (tp.trigger) {
      _pending.push_back({HookKind::TriggerStay, tp});
    }
  }
  for (auto& [key, old] : _touching) {
    if (now.contains(key)) continue;
    // Pairs of a collider that left the world were dropped already; these stopped touching.
    TouchingPair ended = old;
    ended.points.clear();
    _pending.push_back({exit(old.trigger), std::move(ended)});
  }
  _touching = std::move(now);
}

void Simulation::DropPairsOf(int colliderId) {
  std::erase_if(_touching,
                [&](const auto& entry) { return entry.first.first == colliderId || entry.first.second == colliderId; });
  std::erase_if(_pending, [&](const PendingHook& h) { return h.pair.idA == colliderId || h.pair.idB == colliderId; });
}

void Simulation::DeliverContacts() {
  std::vector<PendingHook> hooks;
  hooks.swap(_pending);
  for (const PendingHook& h : hooks) {
    DeliverSide(h.kind, h.pair, true);
    DeliverSide(h.kind, h.pair, false);
  }
}

}  // namespace engine::physics_detail
