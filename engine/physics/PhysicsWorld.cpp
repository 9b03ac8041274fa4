// PhysicsWorld: the world system's public face — registration, gravity, the layer matrix and
// the fixed step — forwarding to the Bullet-side Simulation. Main thread only.
#include "engine/physics/PhysicsWorld.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Simulation.h"

namespace engine {
namespace {
// Passes calls on to a Simulation that lives exactly as long as this object. The layer calls check
// their arguments first, then work on a table with one mask per layer; a write also raises a
// version number, which tells the next sync to refresh the broadphase filters. A fixed step
// simulates first and delivers contacts after.
void CheckLayer(int layer, const char* parameter) {
  if (layer < 0 || layer > 31)
    throw std::out_of_range(fmt::format("{} = {} is not a layer; layers are 0..31", parameter, layer));
}
}  // namespace

PhysicsWorld::PhysicsWorld() : _sim(std::make_unique<physics_detail::Simulation>()) {}
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::Gravity() const { return _sim->gravity; }
void PhysicsWorld::SetGravity(const glm::vec3& value) { _sim->SetGravity(value); }

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  CheckLayer(layerA, "layer1");
  CheckLayer(layerB, "layer2");
  auto& masks = _sim->layerMasks;
  const auto a = static_cast<size_t>(layerA), b = static_cast<size_t>(layerB);
  if (ignore) {
    // Both rows change because the pair filter tests both directions: ignoring 3 and 5 clears bit
    // 5 in row 3 and bit 3 in row 5.
    masks[a] &= ~LayerBit(layerB);
    masks[b] &= ~LayerBit(layerA);
  } else {
    masks[a] |= LayerBit(layerB);
    masks[b] |= LayerBit(layerA);
  }
  ++_sim->layerMasksVersion;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  CheckLayer(layerA, "layer1");
  CheckLayer(layerB, "layer2");
  return (_sim->layerMasks[static_cast<size_t>(layerA)] & LayerBit(layerB)) == 0;
}

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
  CheckLayer(layer, "layer");
  return _sim->layerMasks[static_cast<size_t>(layer)];
}

void PhysicsWorld::SyncTransforms() {
  _sim->Sync();
  // Sync only queues the boxes of what moved; this re-boxes them, so a query finds objects at
  // their new places.
  _sim->World().updateAabbs();
}

// Each true needs its own false: syncing resumes when the count is back at zero.
void PhysicsWorld::SuppressAutoSync(bool suppress) { _sim->suppressSync += suppress ? 1 : -1; }

void PhysicsWorld::OnFixedStep() {
  _sim->Step(Time::FixedDeltaTime());
  _sim->DeliverContacts();
}

void PhysicsWorld::AddCollider(Collider& collider) { _sim->AddCollider(collider); }
void PhysicsWorld::RemoveCollider(Collider& collider) { _sim->RemoveCollider(collider); }
void PhysicsWorld::AddRigidbody(Rigidbody& body) { _sim->AddBody(body); }
void PhysicsWorld::RemoveRigidbody(Rigidbody& body) { _sim->RemoveBody(body); }
void PhysicsWorld::AddJoint(CharacterJoint& joint) { _sim->AddJoint(joint); }
void PhysicsWorld::RemoveJoint(CharacterJoint& joint) { _sim->RemoveJoint(joint); }

}  // namespace engine
