// The Bullet world behind PhysicsWorld: registration of records, the transform sync before
// each step or query (only what moved is handed to Bullet and re-boxed), the step itself and the
// write-back of dynamic bodies. Contacts live in SimulationContacts.cpp, joints in
// SimulationJoints.cpp. Main thread only.
#include "engine/physics/Simulation.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/common.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {
namespace {

// Broadphase rule: layers must collide both ways, and a pair only matters when something in
// it can move and can report — never two static colliders, never parts of one rigidbody,
// never two solid bodies of which none is dynamic.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
      return false;
    const auto* i0 =
        static_cast<const ObjectInfo*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    const auto* i1 =
        static_cast<const ObjectInfo*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    if (i0 == nullptr || i1 == nullptr) return true;
    if (i0->rigidbodyKey == nullptr && i1->rigidbodyKey == nullptr) return false;
    if (i0->rigidbodyKey == i1->rigidbodyKey) return false;
    if (!i0->trigger && !i1->trigger && !i0->dynamic && !i1->dynamic) return false;
    return true;
  }
};

// Converts drag (fraction of velocity lost per second, per step v /= 1 + dt * drag) into
// Bullet's damping (v *= (1 - d)^dt).
float DragToDamping(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  return std::clamp(1.0f - std::pow(1.0f + dt * drag, -1.0f / dt), 0.0f, 1.0f);
}

bool SameScale(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = glm::abs(a - b);
  return d.x <= 1e-6f * std::max(1.0f, std::abs(a.x)) && d.y <= 1e-6f * std::max(1.0f, std::abs(a.y)) &&
         d.z <= 1e-6f * std::max(1.0f, std::abs(a.z));
}

// Compares the owning pointers only: the records themselves are not read on the way.
template <class T>
void EraseRecord(std::vector<std::unique_ptr<T>>& records, const T* record) {
  auto it =
      std::find_if(records.begin(), records.end(), [&](const std::unique_ptr<T>& r) { return r.get() == record; });
  if (it != records.end()) records.erase(it);
}

}  // namespace

// Bullet would recompute the bounding box of every awake object at every step, and kinematic
// bodies and standalone colliders never sleep: a crowd standing still would be re-boxed (and
// looked up in the broadphase) at every step. Here only what the sync queued, because it saw it
// move or change, and the awake dynamic bodies, which the solver moves, are re-boxed; every other
// box is still the one it was given when it last moved.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void updateAabbs() override {
    for (btCollisionObject* object : _queued) {
      Info(*object).aabbQueued = false;
      updateSingleAabb(object);
    }
    _queued.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (!body->isKinematicObject() && body->isActive() && body->getBroadphaseHandle() != nullptr)
        updateSingleAabb(body);
    }
  }

  // Takes an object that can pair with nothing out of the broadphase: its leaf would only be
  // walked past and its pairs refused at every step. Bullet leaves an object without a proxy out
  // of pairs, boxes and queries and still simulates it.
  void DropProxy(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy == nullptr) return;
    Forget(object);
    getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, getDispatcher());
    getBroadphase()->destroyProxy(proxy, getDispatcher());
    object.setBroadphaseHandle(nullptr);
  }

  // Bullet recomputes every awake kinematic body's velocity from its last two poses at every step.
  // Once a body has stood still for one saved step, both poses are the same and each further save
  // computes the same velocity again from the same values, so only bodies that moved (or entered
  // the world) within the last two steps are saved. A save only notes the two poses: most moving
  // kinematic bodies (a crowd's bones) touch nothing that reads their velocity, so it is computed
  // by Bullet's own save from those poses when something first reads it (SettleVelocity).
  void saveKinematicState(btScalar timeStep) override {
    if (timeStep == 0) return;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      ObjectInfo& info = Info(*body);
      if (info.kinematicSaves == 0 || !body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING)
        continue;
      BodyRecord& br = *info.body;
      br.movedFrom = body->getInterpolationWorldTransform();
      br.movedTo = body->getWorldTransform();
      br.movedStep = timeStep;
      br.velocityPending = true;
      body->setInterpolationWorldTransform(br.movedTo);
      --info.kinematicSaves;
    }
  }

  // The solver reads the velocities of the bodies in contact or joined: those are settled first.
  void solveConstraints(btContactSolverInfo& solverInfo) override {
    btDispatcher& dispatcher = *getDispatcher();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
      SettleObject(manifold.getBody0());
      SettleObject(manifold.getBody1());
    }
    for (int c = 0; c < getNumConstraints(); ++c) {
      const btTypedConstraint& constraint = *getConstraint(c);
      SettleObject(&constraint.getRigidBodyA());
      SettleObject(&constraint.getRigidBodyB());
    }
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
  }

  // Has the kinematic body's velocity computed afresh at the next two steps.
  static void MarkKinematicMoved(btRigidBody& body) { Info(body).kinematicSaves = 2; }

  static void SettleObject(const btCollisionObject* object) {
    const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    if (info != nullptr && info->body != nullptr) Simulation::SettleVelocity(*info->body);
  }

  // Re-boxes the object at the next update, once however often it is queued.
  void Queue(btCollisionObject& object) {
    ObjectInfo& info = Info(object);
    if (info.aabbQueued) return;
    info.aabbQueued = true;
    _queued.push_back(&object);
  }

  // Takes the object off the queue; called before it leaves the world.
  void Forget(btCollisionObject& object) {
    ObjectInfo& info = Info(object);
    if (!info.aabbQueued) return;
    info.aabbQueued = false;
    std::erase(_queued, &object);
  }

 private:
  static ObjectInfo& Info(btCollisionObject& object) { return *static_cast<ObjectInfo*>(object.getUserPointer()); }

  std::vector<btCollisionObject*> _queued;
};

namespace {

// Bullet's pools of contact manifolds and pair algorithms, made whole (and written through) when
// the world is: its default of 4,096 each touches about 4.4 MB at every start. The busiest
// scenes measured hold about 330 manifolds at once (a whole level) and 205 (the peak-load
// benchmark); past the pool Bullet takes each one from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

}  // namespace

Simulation::Simulation()
    : _config(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_config.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _filter(std::make_unique<PairFilter>()),
      _world(std::make_unique<DynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _config.get())) {
  _world->setGravity(ToBt(gravity));
  _world->getPairCache()->setOverlapFilterCallback(_filter.get());
  layerMasks.fill(kAllLayers);
  // New pairs are looked for once per step, tree against tree, instead of one tree query for
  // every box that moved: a crowd walking moves thousands of boxes a step.
  _broadphase->m_deferedcollide = true;
}

Simulation::~Simulation() {
  for (auto& jr : _joints) {
    DropConstraint(*jr);
    jr->joint->_record = nullptr;
  }
  for (auto& cr : _colliders) {
    UnplaceCollider(*cr);
    cr->collider->_record = nullptr;
  }
  for (auto& br : _bodies) {
    if (br->inWorld) RemoveBodyFromWorld(*br);
    br->rigidbody->_record = nullptr;
  }
  _joints.clear();
  _colliders.clear();
  _bodies.clear();
}

btDiscreteDynamicsWorld& Simulation::World() { return *_world; }

void Simulation::RemoveObject(btCollisionObject& object) {
  _world->Forget(object);
  if (auto* body = btRigidBody::upcast(&object))
    _world->removeRigidBody(body);
  else
    _world->removeCollisionObject(&object);
}

void Simulation::SetGravity(const glm::vec3& value) {
  gravity = value;
  _world->setGravity(ToBt(value));
  for (auto& br : _bodies)
    if (br->inWorld) br->body->activate(true);
}

// ---- registration ----

void Simulation::AddCollider(Collider& c) {
  if (c._record != nullptr) return;
  auto record = std::make_unique<ColliderRecord>();
  record->collider = &c;
  record->sequence = _nextSequence++;
  record->gameObject = &c.gameObject();
  record->transform = &c.transform();
  record->info.collider = record.get();
  c._record = record.get();
  _colliders.push_back(std::move(record));
}

void Simulation::RemoveCollider(Collider& c) {
  ColliderRecord* cr = c._record;
  if (cr == nullptr) return;
  UnplaceCollider(*cr);
  DropPairsOf(c.GetInstanceID());
  c._record = nullptr;
  EraseRecord(_colliders, cr);
}

void Simulation::AddBody(Rigidbody& rb) {
  if (rb._record != nullptr) return;
  auto record = std::make_unique<BodyRecord>();
  record->rigidbody = &rb;
  record->info.body = record.get();
  record->info.rigidbodyKey = &rb;
  btRigidBody::btRigidBodyConstructionInfo info(rb._mass, nullptr, &_standIn, btVector3(0, 0, 0));
  info.m_friction = 0.6f;
  record->body = std::make_unique<btRigidBody>(info);
  record->body->setUserPointer(&record->info);
  rb._record = record.get();
  record->owner = &rb.transform();
  record->gameObject = &rb.gameObject();
  record->transform = &rb.transform();
  _bodyChanges.push_back(record->owner);
  record->body->setLinearVelocity(ToBt(rb._velocity));
  record->body->setAngularVelocity(ToBt(rb._angularVelocity));
  // Colliders of this object and its children re-attach to the body at the next sync.
  _bodies.push_back(std::move(record));
}

void Simulation::RemoveBody(Rigidbody& rb) {
  BodyRecord* br = rb._record;
  if (br == nullptr) return;
  SettleVelocity(*br);
  rb._velocity = ToGlm(br->body->getLinearVelocity());
  rb._angularVelocity = ToGlm(br->body->getAngularVelocity());
  // In the order of the colliders' list, as a walk over it would meet them.
  std::vector<ColliderRecord*> attached = br->attachedColliders;
  std::sort(attached.begin(), attached.end(),
            [](const ColliderRecord* x, const ColliderRecord* y) { return x->sequence < y->sequence; });
  for (ColliderRecord* cr : attached) UnplaceCollider(*cr);
  if (br->inWorld) RemoveBodyFromWorld(*br);
  for (auto& jr : _joints) {
    if (jr->a == br) jr->a = nullptr;
    if (jr->b == br) jr->b = nullptr;
  }
  rb._record = nullptr;
  _bodyChanges.push_back(br->owner);
  EraseRecord(_bodies, br);
}

void Simulation::AddJoint(CharacterJoint& j) {
  if (j._record != nullptr) return;
  auto record = std::make_unique<JointRecord>();
  record->joint = &j;
  j._record = record.get();
  _joints.push_back(std::move(record));
}

void Simulation::RemoveJoint(CharacterJoint& j) {
  JointRecord* jr = j._record;
  if (jr == nullptr) return;
  DropConstraint(*jr);
  j._record = nullptr;
  EraseRecord(_joints, jr);
}

// ---- colliders ----

void Simulation::BuildShape(ColliderRecord& cr, const glm::vec3& scale) {
  cr.shape = MakeShape(*cr.collider, scale);
  cr.center = cr.collider->Shape().center;
  cr.shapeVersion = cr.collider->ShapeVersion();
  cr.builtScale = scale;
}

void Simulation::PlaceCollider(ColliderRecord& cr, BodyRecord* attached) {
  Collider& c = *cr.collider;
  cr.attached = attached;
  if (attached != nullptr) attached->attachedColliders.push_back(&cr);
  cr.trigger = c.IsTrigger();
  cr.info.rigidbodyKey = attached != nullptr ? attached->rigidbody : nullptr;
  cr.info.trigger = cr.trigger;
  cr.info.dynamic = false;
  cr.placed = true;
  if (!cr.trigger && attached != nullptr) {
    cr.part = attached;
    attached->parts.push_back(&cr);
    attached->partsDirty = true;
    return;
  }
  if (!cr.shape) return;
  cr.object = std::make_unique<btCollisionObject>();
  cr.object->setCollisionShape(cr.shape.get());
  cr.object->setUserPointer(&cr.info);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (cr.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  cr.object->setCollisionFlags(flags);
  cr.object->setFriction(0.6f);
  cr.object->forceActivationState(DISABLE_DEACTIVATION);
  cr.arrived = true;
  cr.posedAt = ShapeWorldPosition(c);
  cr.posedRotation = c.transform().Rotation();
  cr.posedStamp = c.transform().WorldStamp();
  cr.object->setWorldTransform(ToBt(cr.posedAt, cr.posedRotation));
  const int layer = c.gameObject().Layer();
  cr.info.filteredLayer = -1;
  _world->addCollisionObject(cr.object.get(), static_cast<int>(LayerBit(layer)),
                             static_cast<int>(layerMasks[static_cast<size_t>(layer)]));
}

void Simulation::UnplaceCollider(ColliderRecord& cr) {
  if (cr.part != nullptr) {
    BodyRecord& br = *cr.part;
    std::erase(br.parts, &cr);
    // The compound must not keep a shape that may be freed before it is rebuilt.
    if (auto it = std::find(br.children.begin(), br.children.end(), &cr); it != br.children.end()) {
      if (br.inWorld) RemoveBodyFromWorld(br);
      if (br.compound) br.compound->removeChildShape(cr.shape.get());
      br.body->setCollisionShape(&_standIn);
      br.children.clear();
    }
    br.partsDirty = true;
    cr.part = nullptr;
  }
  if (cr.object) {
    RemoveObject(*cr.object);
    cr.object.reset();
  }
  if (cr.attached != nullptr) std::erase(cr.attached->attachedColliders, &cr);
  cr.attached = nullptr;
  cr.placed = false;
}

// ---- bodies ----

bool Simulation::IsBareShape(const BodyRecord& br) {
  // Its one part sits on the body's own object at the body's origin, so the shape's pose is the
  // body's: the shape can be the body's own. A hull stays in a compound, whose tight child box is
  // tested before the hull's points are searched, where a bare hull is searched for every pair
  // the broadphase's looser boxes make (a mesh collider built as a box is no hull).
  if (br.children.size() != 1) return false;
  const ColliderRecord& record = *br.children.front();
  const Collider& part = *record.collider;
  return &part.transform() == &br.rigidbody->transform() && part.Shape().center == glm::vec3(0) &&
         record.shape->getShapeType() != CONVEX_HULL_SHAPE_PROXYTYPE;
}

void Simulation::RebuildCompound(BodyRecord& br) {
  if (br.inWorld) RemoveBodyFromWorld(br);
  Transform& t = br.rigidbody->transform();
  br.children.clear();
  br.foreignParts = false;
  for (ColliderRecord* cr : br.parts) {
    if (!cr->shape) continue;
    br.children.push_back(cr);
    br.foreignParts = br.foreignParts || &cr->collider->transform() != &t;
  }
  br.compound.reset();
  if (br.children.empty()) {
    br.body->setCollisionShape(&_standIn);
  } else if (IsBareShape(br)) {
    // A compound around one box, sphere or capsule would make every pair a compound pair, which
    // Bullet handles through a child algorithm per pair at a multiple of the cost of the shape's own.
    br.body->setCollisionShape(br.children.front()->shape.get());
  } else {
    const btTransform toBody = ToBt(t.Position(), t.Rotation()).inverse();
    br.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(br.children.size()));
    for (ColliderRecord* cr : br.children)
      br.compound->addChildShape(toBody * ShapeWorldPose(*cr->collider), cr->shape.get());
    br.body->setCollisionShape(br.compound.get());
  }
  br.info.solid = !br.children.empty();
  br.partsDirty = false;
  ConfigureMass(br);
  AddBodyToWorld(br);
}

void Simulation::ConfigureMass(BodyRecord& br) {
  const Rigidbody& rb = *br.rigidbody;
  btRigidBody& b = *br.body;
  if (rb._isKinematic) {
    b.setMassProps(0, btVector3(0, 0, 0));
    b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT);
    b.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    b.getCollisionShape()->calculateLocalInertia(rb._mass, inertia);
    b.setCollisionFlags(b.getCollisionFlags() &
                        ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
    b.setMassProps(rb._mass, inertia);
    b.forceActivationState(ACTIVE_TAG);
  }
  b.updateInertiaTensor();
  b.setLinearFactor(RigidbodyLinearFactor(rb));
  b.setAngularFactor(RigidbodyAngularFactor(rb));
  br.info.dynamic = !rb._isKinematic;
}

void Simulation::SettleVelocity(BodyRecord& br) {
  if (!br.velocityPending) return;
  br.velocityPending = false;
  // Bullet's own save, run on the noted poses, so the velocity is the one it would have computed
  // at the step; the body's poses are put back.
  btRigidBody& b = *br.body;
  const btTransform world = b.getWorldTransform();
  const btTransform interpolation = b.getInterpolationWorldTransform();
  b.setInterpolationWorldTransform(br.movedFrom);
  b.setWorldTransform(br.movedTo);
  b.saveKinematicState(br.movedStep);
  b.setWorldTransform(world);
  b.setInterpolationWorldTransform(interpolation);
}

void Simulation::RebuildMass(BodyRecord& br, bool kindChanged) {
  const bool wasIn = br.inWorld;
  if (wasIn) RemoveBodyFromWorld(br);
  ConfigureMass(br);
  if (kindChanged) {
    br.velocityPending = false;
    br.body->setLinearVelocity(btVector3(0, 0, 0));
    br.body->setAngularVelocity(btVector3(0, 0, 0));
    br.body->clearForces();
  }
  if (wasIn) AddBodyToWorld(br);
}

void Simulation::AddBodyToWorld(BodyRecord& br) {
  Rigidbody& rb = *br.rigidbody;
  btRigidBody& b = *br.body;
  Transform& t = rb.transform();
  const glm::vec3 p = t.Position();
  const glm::quat q = t.Rotation();
  const btTransform pose = ToBt(p, q);
  b.setWorldTransform(pose);
  b.setInterpolationWorldTransform(pose);
  DynamicsWorld::MarkKinematicMoved(b);
  br.seenPosition = p;
  br.seenRotation = q;
  br.seenStamp = t.WorldStamp();
  if (rb._useGravity) {
    b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  } else {
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(btVector3(0, 0, 0));
  }
  const int layer = rb.gameObject().Layer();
  const bool solid = br.info.solid;
  br.info.filteredLayer = -1;
  _world->addRigidBody(&b, solid ? static_cast<int>(LayerBit(layer)) : 0,
                       solid ? static_cast<int>(layerMasks[static_cast<size_t>(layer)]) : 0);
  // Without a solid part its filter refuses every pair; it gains one only through a rebuild,
  // which adds it again.
  if (!solid) _world->DropProxy(b);
  if (!rb._isKinematic) b.activate(true);
  br.inWorld = true;
}

void Simulation::RemoveBodyFromWorld(BodyRecord& br) {
  DropConstraintsOf(&br);
  RemoveObject(*br.body);
  br.inWorld = false;
}

void Simulation::SyncBody(BodyRecord& br, float dt) {
  Rigidbody& rb = *br.rigidbody;
  btRigidBody& b = *br.body;
  Transform& t = *br.transform;
  if (rb._hasMovePosition) t.SetPosition(rb._movePosition);
  if (rb._hasMoveRotation) t.SetRotation(rb._moveRotation);
  const bool moveAsked = rb._hasMovePosition || rb._hasMoveRotation;
  rb._hasMovePosition = rb._hasMoveRotation = false;

  // The same stamp as at the last look: the pose is the one seen then, bit for bit.
  const uint32_t stamp = t.WorldStamp();
  const bool sameStamp = stamp != 0 && stamp == br.seenStamp;
  const glm::vec3 p = sameStamp ? br.seenPosition : t.Position();
  const glm::quat q = sameStamp ? br.seenRotation : t.Rotation();
  const bool moved = p != br.seenPosition || q != br.seenRotation;
  if (rb._isKinematic) {
    // Bullet derives the kinematic velocity from the previous pose, so pushes come out right; a
    // body that stays put keeps its pose and, with it, a velocity of zero. A body without solid
    // parts pairs with nothing and needs no box.
    if (moved) {
      b.setWorldTransform(ToBt(p, q));
      DynamicsWorld::MarkKinematicMoved(b);
      if (br.info.solid) _world->Queue(b);
    }
  } else if (moveAsked || moved) {
    const btTransform pose = ToBt(p, q);
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);
    b.activate(true);
    _world->Queue(b);
  }
  br.seenPosition = p;
  br.seenRotation = q;
  br.seenStamp = t.WorldStamp();

  // Parts on the body's own object keep their place in it; parts on child objects may move.
  if (br.foreignParts) SyncParts(br, p, q);

  SyncFilter(b, br.gameObject->Layer(), br.info.solid);
  if (rb._drag != br.dampedDrag || rb._angularDrag != br.dampedAngularDrag || dt != br.dampedStep) {
    b.setDamping(DragToDamping(rb._drag, dt), DragToDamping(rb._angularDrag, dt));
    br.dampedDrag = rb._drag;
    br.dampedAngularDrag = rb._angularDrag;
    br.dampedStep = dt;
  }

  if (!rb._isKinematic) {
    const bool push = rb._pendingForce != glm::vec3(0) || rb._pendingDeltaV != glm::vec3(0) ||
                      rb._pendingTorque != glm::vec3(0) || rb._pendingDeltaW != glm::vec3(0);
    if (push) {
      b.applyCentralForce(ToBt(rb._pendingForce));
      b.applyTorque(ToBt(rb._pendingTorque));
      b.setLinearVelocity(b.getLinearVelocity() + ToBt(rb._pendingDeltaV) * b.getLinearFactor());
      b.setAngularVelocity(b.getAngularVelocity() + ToBt(rb._pendingDeltaW) * b.getAngularFactor());
      b.activate(true);
    }
  }
  rb._pendingForce = rb._pendingDeltaV = rb._pendingTorque = rb._pendingDeltaW = glm::vec3(0);
}

void Simulation::SyncParts(BodyRecord& br, const glm::vec3& p, const glm::quat& q) {
  const Transform& own = br.rigidbody->transform();
  const btTransform toBody = ToBt(p, q).inverse();
  bool changed = false;
  for (size_t i = 0; i < br.children.size(); ++i) {
    const Collider& part = *br.children[i]->collider;
    if (&part.transform() == &own) continue;
    const btTransform local = toBody * ShapeWorldPose(part);
    const btTransform& current = br.compound->getChildTransform(static_cast<int>(i));
    if ((local.getOrigin() - current.getOrigin()).length2() > 1e-12f ||
        std::abs(std::abs(local.getRotation().dot(current.getRotation())) - 1.0f) > 1e-7f) {
      br.compound->updateChildTransform(static_cast<int>(i), local, false);
      changed = true;
    }
  }
  if (!changed) return;
  br.compound->recalculateLocalAabb();
  if (br.inWorld) _world->Queue(*br.body);
}

void Simulation::SyncStandalone(ColliderRecord& cr) {
  // As ShapeWorldPosition, from what the record holds; the same stamp as at the last pose means
  // the same pose.
  const uint32_t stamp = cr.transform->WorldStamp();
  bool moved = false;
  if (stamp == 0 || stamp != cr.posedStamp) {
    const glm::vec3 p = cr.transform->TransformPoint(cr.center);
    const glm::quat q = cr.transform->Rotation();
    moved = p != cr.posedAt || q != cr.posedRotation;
    if (moved) {
      cr.posedAt = p;
      cr.posedRotation = q;
      cr.object->setWorldTransform(ToBt(p, q));
      _world->Queue(*cr.object);
    }
    cr.posedStamp = cr.transform->WorldStamp();
  }
  if (!cr.trigger) {
    // A solid standing still is asleep, as Bullet keeps its static bodies, so a body asleep on it
    // is not looked at again at every step; in a step it arrives or moves in it is awake and meets
    // sleeping bodies too. Triggers stay awake: they report whatever stays in them.
    const bool awake = moved || cr.arrived;
    cr.object->forceActivationState(awake ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  }
  cr.arrived = false;
  SyncFilter(*cr.object, cr.gameObject->Layer(), true);
}

void Simulation::SyncFilter(btCollisionObject& object, int layer, bool solid) {
  // Unchanged since the filter was last checked: the proxy, which no step reads otherwise for an
  // object that stands still, is not looked at.
  ObjectInfo& info = *static_cast<ObjectInfo*>(object.getUserPointer());
  if (info.filteredLayer == layer && info.filteredSolid == solid && info.filteredMasks == layerMasksVersion) return;
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (proxy == nullptr) return;
  info.filteredLayer = layer;
  info.filteredSolid = solid;
  info.filteredMasks = layerMasksVersion;
  const int group = solid ? static_cast<int>(LayerBit(layer)) : 0;
  const int mask = solid ? static_cast<int>(layerMasks[static_cast<size_t>(layer)]) : 0;
  if (proxy->m_collisionFilterGroup == group && proxy->m_collisionFilterMask == mask) return;
  proxy->m_collisionFilterGroup = group;
  proxy->m_collisionFilterMask = mask;
  // Recreating the proxy drops its pairs, so the new filter decides them afresh.
  _world->refreshBroadphaseProxy(&object);
}

// ---- placement of colliders ----

bool Simulation::PlacementHolds(ColliderRecord& cr, glm::vec3& scale) const {
  // One walk up the parents: it checks them against the remembered ones and multiplies the
  // lossy scale on the way, in the order Transform::LossyScale does.
  const Transform& t = *cr.transform;
  glm::vec3 s = t.LocalScale();
  // No transform changed parent and no body came or went since the parents were found the
  // remembered ones: they still are.
  if (cr.placed && _bodyChanges.empty() && cr.parentsCheckedAt == Transform::HierarchyVersion()) {
    // The same world stamp as when the scale was last found: no scale of the chain changed.
    const uint32_t stamp = t.WorldStamp();
    if (stamp == 0 || stamp != cr.scaleStamp) {
      for (const Transform* parent = t.Parent(); parent != nullptr; parent = parent->Parent())
        s *= parent->LocalScale();
      cr.seenScale = glm::abs(s);
      cr.scaleStamp = stamp;
    }
    scale = cr.seenScale;
    return true;
  }
  bool holds = cr.placed && !BodyChangedOn(&t);
  size_t depth = 0;
  for (const Transform* parent = t.Parent(); parent != nullptr; parent = parent->Parent(), ++depth) {
    holds = holds && depth < cr.parents.size() && cr.parents[depth] == parent && !BodyChangedOn(parent);
    s *= parent->LocalScale();
  }
  scale = glm::abs(s);
  cr.seenScale = scale;
  cr.scaleStamp = t.WorldStamp();
  holds = holds && depth == cr.parents.size();
  if (holds) cr.parentsCheckedAt = Transform::HierarchyVersion();
  return holds;
}

bool Simulation::BodyChangedOn(const Transform* t) const {
  // Sorted by the placement pass.
  return !_bodyChanges.empty() && std::binary_search(_bodyChanges.begin(), _bodyChanges.end(), t, std::less<>());
}

void Simulation::RememberPlacement(ColliderRecord& cr) {
  cr.parents.clear();
  cr.parentsCheckedAt = Transform::HierarchyVersion();
  for (const Transform* parent = cr.transform->Parent(); parent != nullptr; parent = parent->Parent())
    cr.parents.push_back(parent);
}

// ---- sync, step, write-back ----

void Simulation::Sync() {
  const float dt = Time::FixedDeltaTime();
  std::sort(_bodyChanges.begin(), _bodyChanges.end(), std::less<>());
  for (auto& record : _colliders) {
    ColliderRecord& cr = *record;
    Collider& c = *cr.collider;
    // The nearest registered body can only change with the parents or the registrations.
    glm::vec3 scale;
    const bool sameParents = PlacementHolds(cr, scale);
    const bool shapeStale = cr.shapeVersion != c.ShapeVersion() || !SameScale(scale, cr.builtScale);
    if (sameParents && !shapeStale && c.IsTrigger() == cr.trigger) continue;
    BodyRecord* attached = FindBodyRecord(c);
    RememberPlacement(cr);
    if (cr.placed && !shapeStale && attached == cr.attached && c.IsTrigger() == cr.trigger) continue;
    UnplaceCollider(cr);
    if (shapeStale) BuildShape(cr, scale);
    PlaceCollider(cr, attached);
  }
  _bodyChanges.clear();
  for (auto& br : _bodies) {
    if (br->partsDirty || !br->inWorld) RebuildCompound(*br);
    SyncBody(*br, dt);
  }
  for (auto& cr : _colliders)
    if (cr->object) SyncStandalone(*cr);
  for (auto& jr : _joints) SyncJoint(*jr);
}

void Simulation::MaybeSyncForQuery() {
  if (suppressSync > 0) return;
  Sync();
  _world->updateAabbs();
}

void Simulation::Step(float dt) {
  Sync();
  if (dt > 0) _world->stepSimulation(dt, 0);
  WriteBack();
  CollectContacts();
}

void Simulation::WriteBack() {
  for (auto& br : _bodies) {
    if (!br->inWorld || br->rigidbody->_isKinematic) continue;
    if (!br->body->isActive()) {
      // Fell asleep in this step: its box is still the one from before the step's move.
      if (br->wasAwake) _world->Queue(*br->body);
      br->wasAwake = false;
      continue;
    }
    br->wasAwake = true;
    Transform& t = *br->transform;
    const btTransform& pose = br->body->getWorldTransform();
    t.SetPosition(ToGlm(pose.getOrigin()));
    t.SetRotation(glm::normalize(ToGlm(pose.getRotation())));
    // Remember what the transform reads back, so only a real move counts as a teleport.
    br->seenPosition = t.Position();
    br->seenRotation = t.Rotation();
    br->seenStamp = t.WorldStamp();
  }
}

ColliderRecord* Simulation::Resolve(const btCollisionObject* object, int childIndex) {
  const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
  if (info == nullptr) return nullptr;
  if (info->collider != nullptr) return info->collider;
  if (info->body == nullptr || info->body->children.empty()) return nullptr;
  const auto& children = info->body->children;
  const size_t index =
      childIndex >= 0 && static_cast<size_t>(childIndex) < children.size() ? static_cast<size_t>(childIndex) : 0;
  return children[index];
}

}  // namespace engine::physics_detail
