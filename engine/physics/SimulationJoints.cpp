// Joint constraints: built once both bodies are in the world and one of them is dynamic, dropped
// whenever either leaves it (a rebuild or a kinematic switch) and rebuilt at the next sync.
// Main thread only.
#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Simulation.h"

namespace engine::physics_detail {
namespace {
constexpr float kDegToRad = 0.0174532924f;

// A basis whose X axis is `axis` (unit length).
btMatrix3x3 BasisAlong(const btVector3& axis) {
  btVector3 helper = std::abs(axis.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1);
  btVector3 z = axis.cross(helper).normalized();
  btVector3 y = z.cross(axis);
  return btMatrix3x3(axis.x(), y.x(), z.x(), axis.y(), y.y(), z.y(), axis.z(), y.z(), z.z());
}
}  // namespace

void Simulation::DropConstraint(JointRecord& jr) {
  if (jr.constraint) {
    World().removeConstraint(jr.constraint.get());
    jr.constraint.reset();
  }
  jr.a = jr.b = nullptr;
}

void Simulation::DropConstraintsOf(const BodyRecord* br) {
  for (auto& jr : _joints)
    if (jr->constraint && (jr->a == br || jr->b == br)) DropConstraint(*jr);
}

void Simulation::SyncJoint(JointRecord& jr) {
  CharacterJoint& j = *jr.joint;
  // A built constraint is dropped as soon as either of its bodies leaves the world, so it still
  // stands while its settings and its connected body are the ones it was built with; one
  // waiting for a dynamic body goes on waiting while both are still in the world and kinematic.
  if (jr.a != nullptr && jr.version == j._version) {
    Rigidbody* connected = j._connectedBody.Get();
    if ((connected != nullptr ? connected->_record : nullptr) == jr.b) {
      if (jr.constraint) return;
      const auto still = [](const BodyRecord* r) { return r->inWorld && r->rigidbody->IsKinematic(); };
      if (still(jr.a) && (jr.b == nullptr || still(jr.b))) return;
    }
  }
  Rigidbody* own = j.GetComponent<Rigidbody>();
  BodyRecord* a = own != nullptr ? own->_record : nullptr;
  const bool wantsBody = j._connectedBody.Raw() != nullptr;
  Rigidbody* other = j._connectedBody.Get();
  BodyRecord* b = other != nullptr ? other->_record : nullptr;
  const bool ready = a != nullptr && a->inWorld && (!wantsBody || (b != nullptr && b->inWorld)) && a != b;
  if (jr.constraint && (!ready || jr.a != a || jr.b != b || jr.version != j._version)) DropConstraint(jr);
  if (!ready || jr.constraint) return;

  // The connected anchor is fixed by the first pose both bodies are in the world in, whether
  // or not the constraint is built then.
  if (wantsBody && !j._connectedAnchorSet) {
    j._connectedAnchor = other->transform().InverseTransformPoint(own->transform().TransformPoint(j._anchor));
    j._connectedAnchorSet = true;
  }
  // Between bodies that only their transforms move (a living zombie's bones) a constraint does
  // nothing but cost the solver; it is built once one of them turns dynamic, which rebuilds it
  // from the poses of then anyway.
  if (own->IsKinematic() && (!wantsBody || other->IsKinematic())) {
    jr.a = a;
    jr.b = b;
    jr.version = j._version;
    return;
  }

  const btTransform& poseA = a->body->getWorldTransform();
  const glm::vec3 pivotWorld = own->transform().TransformPoint(j._anchor);
  btVector3 axisWorld = ToBt(own->transform().TransformDirection(j._axis));
  axisWorld = axisWorld.length2() > 1e-12f ? axisWorld.normalized() : btVector3(1, 0, 0);
  btTransform frameA;
  frameA.setOrigin(poseA.invXform(ToBt(pivotWorld)));
  frameA.setBasis(poseA.getBasis().transpose() * BasisAlong(axisWorld));
  const float swing = j._swingLimit * kDegToRad;
  const float twist = j._twistLimit * kDegToRad;

  std::unique_ptr<btTypedConstraint> constraint;
  if (wantsBody) {
    const btTransform& poseB = b->body->getWorldTransform();
    btTransform frameB;
    frameB.setOrigin(poseB.invXform(ToBt(other->transform().TransformPoint(j._connectedAnchor))));
    frameB.setBasis(poseB.getBasis().transpose() * poseA.getBasis() * frameA.getBasis());
    if (j._limited) {
      auto cone = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, frameA, frameB);
      cone->setLimit(swing, swing, twist);
      constraint = std::move(cone);
    } else {
      constraint =
          std::make_unique<btPoint2PointConstraint>(*a->body, *b->body, frameA.getOrigin(), frameB.getOrigin());
    }
  } else if (j._limited) {
    auto cone = std::make_unique<btConeTwistConstraint>(*a->body, frameA);
    cone->setLimit(swing, swing, twist);
    constraint = std::move(cone);
  } else {
    constraint = std::make_unique<btPoint2PointConstraint>(*a->body, frameA.getOrigin());
  }
  World().addConstraint(constraint.get(), true);
  jr.constraint = std::move(constraint);
  jr.a = a;
  jr.b = b;
  jr.version = j._version;
}

}  // namespace engine::physics_detail
