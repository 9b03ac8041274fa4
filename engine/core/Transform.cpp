// Transform math, hierarchy edits and the world-value cache. Depends on World (main thread
// check, scene roots). Main thread, except the local and world accessors a job may call.
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr float kDeg2Rad = 0.0174532924f;
constexpr float kRad2Deg = 57.29578f;

// Builds translation * rotation * scale without two matrix products: scaling a column of the
// rotation matrix is the same as multiplying by a scale matrix on the right.
glm::mat4 Trs(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
  glm::mat4 m = glm::mat4_cast(q);
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = glm::vec4(p, 1.0f);
  return m;
}

uint64_t& HierarchyChanges() {
  static uint64_t changes = 0;
  return changes;
}

float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative remainder plus 360 can round to exactly 360, which would fall outside [0,
  // 360). Ordinary cases: -90 gives 270, 725 gives 5.
  return r >= 360.0f ? 0.0f : r;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::quat qx = glm::angleAxis(degrees.x * kDeg2Rad, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(degrees.y * kDeg2Rad, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(degrees.z * kDeg2Rad, glm::vec3(0, 0, 1));
  // The rightmost factor acts first, hence Z, X, Y. QuatToEuler solves for exactly this product,
  // so the two must change together.
  return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  // Inverse of Y * X * Z: the rotation matrix's third column and second row give X.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm indexes column first, so m[2][1] is the third column's second row, equal to -sin(x).
  // Rounding can push it just past 1, where asin would return NaN, hence the clamp.
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With X within about 0.26 degrees of +90 or -90, Y and Z turn about nearly the same axis and
    // cannot be told apart. Z is fixed at 0 and Y takes the whole turn, read from the first
    // column.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

void Transform::SetLocalRotation(const glm::quat& q) {
  // Normalized because the conversion to a matrix assumes a unit quaternion; any other length
  // would leak into the world matrix as scale and skew.
  _pose.Rotation() = glm::normalize(q);
  MarkStale();
}
glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(_pose.Rotation()); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  _pose.Rotation() = EulerToQuat(degrees);
  MarkStale();
}

void Transform::MarkSubtreeStale() {
  // Storing kStale alone also clears the value bits, so every held world value is dropped in one
  // write.
  _pose.Cache().store(kStale, std::memory_order_relaxed);
  // Only the thread that may write this transform marks it, so a load and a store suffice.
  const uint32_t marks = _staleMarks.load(std::memory_order_relaxed) + 1;
  // On wrap-around the counter skips 0, since WorldStamp returns 0 to mean stale.
  _staleMarks.store(marks == 0 ? 1 : marks, std::memory_order_relaxed);
  // MarkStale returns at once for a child that is already stale, so repeated writes to a parent do
  // not walk the subtree again.
  for (Transform* child : _children) child->MarkStale();
}

bool Transform::MayStore() { return World::IsMainThread(); }

void Transform::Stored(CacheBit bit) const {
  // Loaded after the value was computed, because computing one value can set the bit of another:
  // the inverse fills kMatrix on the way. A matrix followed by a rotation leaves 2 | 16 = 18.
  uint8_t flags = _pose.Cache().load(std::memory_order_relaxed);
  // Stale ancestors must be cleared together with this transform. If one stayed stale above a
  // fresh descendant, the next write to it would stop in MarkStale and the descendant would keep
  // serving an outdated value.
  if ((flags & kStale) != 0) {
    // Stale ancestors sit directly above (a fresh one has no stale ancestor); none of them
    // holds a value, so clearing the mark leaves them holding nothing.
    for (const Transform* p = _parent; p != nullptr && (p->_pose.Cache().load(std::memory_order_relaxed) & kStale) != 0;
         p = p->_parent)
      p->_pose.Cache().store(0, std::memory_order_relaxed);
    flags = 0;
  }
  // The release pairs with the acquire in Holds: a thread that sees the bit also sees the value
  // written before it.
  _pose.Cache().store(static_cast<uint8_t>(flags | bit), std::memory_order_release);
}

template <class T, class Compute>
T Transform::Cached(CacheBit bit, T& held, Compute&& compute) const {
  // A missing value is computed on whichever thread asks, but held only on the main thread;
  // workers repeat the computation on each read until the main thread has filled it.
  if (Holds(bit)) return held;
  const T value = compute();
  if (MayStore()) {
    // The value is written before its bit is set; in the other order a worker could read a
    // half-written value.
    held = value;
    Stored(bit);
  }
  return value;
}

// The walks multiply from the transform upwards, each ancestor's factor on the left: a
// parent's own cached value groups the same factors the other way, which differs in the last
// bits, so only a root's value (its local one) can stand in for its factor.
glm::mat4 Transform::ComputeLocalToWorld() const {
  glm::mat4 m = Trs(_pose.Position(), _pose.Rotation(), _pose.Scale());
  if (_parent == nullptr) return m;
  if (_parent->_parent == nullptr) return _parent->LocalToWorldMatrix() * m;
  for (const Transform* p = _parent; p != nullptr; p = p->_parent)
    m = Trs(p->_pose.Position(), p->_pose.Rotation(), p->_pose.Scale()) * m;
  return m;
}

glm::quat Transform::ComputeRotation() const {
  glm::quat q = _pose.Rotation();
  for (const Transform* p = _parent; p != nullptr; p = p->_parent) q = p->_pose.Rotation() * q;
  return q;
}

glm::vec3 Transform::ComputeLossyScale() const {
  glm::vec3 s = _pose.Scale();
  for (const Transform* p = _parent; p != nullptr; p = p->_parent) s *= p->_pose.Scale();
  return s;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
  return Cached(kMatrix, _worldMatrix, [this] { return ComputeLocalToWorld(); });
}

glm::mat4 Transform::WorldToLocalMatrix() const {
  // Goes through the cached matrix, so on the main thread one call can fill both kMatrix and
  // kInverse.
  return Cached(kInverse, _worldInverse, [this] { return glm::inverse(LocalToWorldMatrix()); });
}

glm::vec3 Transform::Position() const {
  // A root's local position is its world position, so it is returned without touching the flags or
  // the cache.
  if (_parent == nullptr) return _pose.Position();
  // Uses the parent's matrix, which is then held for the parent, so siblings read afterwards on
  // the main thread reuse it.
  return Cached(kPosition, _worldPosition, [this] { return _parent->TransformPoint(_pose.Position()); });
}

void Transform::SetPosition(const glm::vec3& p) {
  // Depends on the parent's placement alone; this transform's own rotation and scale play no part.
  _pose.Position() = _parent == nullptr ? p : _parent->InverseTransformPoint(p);
  MarkStale();
}

glm::quat Transform::Rotation() const {
  if (_parent == nullptr) return _pose.Rotation();
  return Cached(kRotation, _worldRotation, [this] { return ComputeRotation(); });
}

void Transform::SetRotation(const glm::quat& q) {
  // World rotation is parent * local, so local is inverse(parent) * world. Normalizing keeps
  // rounding errors from building up over repeated writes.
  _pose.Rotation() = _parent == nullptr ? glm::normalize(q) : glm::normalize(glm::inverse(_parent->Rotation()) * q);
  MarkStale();
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::LossyScale() const {
  if (_parent == nullptr) return _pose.Scale();
  return Cached(kScale, _lossyScale, [this] { return ComputeLossyScale(); });
}

// Both setters convert through the parent and neither reads the other's result, so their order
// does not affect the pose. The second finds the transform already stale and does not walk the
// children again.
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

// The direction need not be of unit length, as LookAt normalizes it; one shorter than 1e-5 leaves
// the rotation as it was.
void Transform::SetForward(const glm::vec3& direction) { LookAt(Position() + direction); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}
// Applies rotation without scale or translation, so the vector keeps its length, unlike
// TransformPoint.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(Rotation()) * world;
}

void Transform::Translate(const glm::vec3& offset, bool relativeToSelf) {
  // A local offset is turned but not scaled: moving by (0, 0, 1) covers one world unit even when
  // the object's scale is 2.
  SetPosition(Position() + (relativeToSelf ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
  // The new turn is multiplied on the right, which makes it act about the object's own axes; on
  // the left it would act about the parent's.
  _pose.Rotation() = glm::normalize(_pose.Rotation() * EulerToQuat(eulerDegrees));
  MarkStale();
}

void Transform::LookAt(const glm::vec3& point, const glm::vec3& worldUp) {
  glm::vec3 f = point - Position();
  float len = glm::length(f);
  // A point this close gives no usable direction, and dividing by the length would blow up, so the
  // rotation stays.
  if (len < 1e-5f) return;
  f /= len;
  // Up cross forward gives right in this axis convention: (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
  glm::vec3 r = glm::cross(worldUp, f);
  // Looking along worldUp makes the cross product vanish, so +Z stands in for up. Looking straight
  // up then gives r = (-1, 0, 0) and u = (0, 0, 1).
  if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
  // Reached when worldUp and the direction both lie along Z, where the first fallback vanishes
  // too.
  if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  // The columns are the images of the X, Y and Z axes, so the resulting rotation carries +Z onto
  // f.
  glm::mat3 m(r, u, f);
  SetRotation(glm::quat_cast(m));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // A destroyed object's memory lasts to the end of the frame; a child hung under it then
  // would outlive its parent.
  if (!IsAlive() || (parent != nullptr && !parent->IsAlive()))
    throw MissingReferenceError(fmt::format(
        "cannot parent '{}' under '{}': {} has been destroyed; test the reference before use", gameObject().Name(),
        parent != nullptr ? parent->gameObject().Name() : std::string("the scene"), IsAlive() ? "the parent" : "it"));
  // Setting the current parent again changes nothing: sibling order, cached values and
  // HierarchyVersion stay as they are.
  if (parent == _parent) return;
  // A cycle would make every walk up the parents endless. It is ruled out before the first change,
  // so a throw leaves the hierarchy intact.
  for (const Transform* p = parent; p != nullptr; p = p->_parent)
    if (p == this)
      throw std::invalid_argument(
          fmt::format("cannot make '{}' a child of itself or of its own descendant", gameObject().Name()));
  glm::vec3 pos{}, scale{};
  glm::quat rot{};
  // Read while the old parent is still linked, since these values are derived from the old chain.
  if (worldPositionStays) {
    pos = Position();
    rot = Rotation();
    scale = LossyScale();
  }
  auto& scenes = World::Current().Scenes();
  // Taken from the top of the old chain before unlinking; once _parent changes, Root() leads
  // elsewhere.
  const int sceneHandle = Root().gameObject()._sceneHandle;
  if (_parent != nullptr) {
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  } else {
    scenes.RemoveRoot(*this);
  }
  _parent = parent;
  // Also keeps the cache rule when the new parent is stale: a fresh transform must not hang below
  // a stale one.
  MarkStale();
  ++HierarchyChanges();
  if (parent != nullptr) {
    parent->_children.push_back(this);
  } else {
    scenes.AddRoot(*this, sceneHandle);
  }
  if (worldPositionStays) {
    // These setters now convert through the new parent, giving local values that reproduce the
    // saved world pose.
    SetPosition(pos);
    SetRotation(rot);
    glm::vec3 parentScale = parent != nullptr ? parent->LossyScale() : glm::vec3(1);
    // Divides per axis, so a world scale of 6 under a parent scale of 2 becomes 3. Where the
    // parent's scale is 0 no local value could restore it, and the world scale is stored
    // undivided.
    _pose.Scale() = {parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                     parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                     parentScale.z != 0 ? scale.z / parentScale.z : scale.z};
    MarkStale();
  }
  // Comes last, so whatever it runs for this object sees the new parent and the final pose.
  World::Current().OnActiveChanged(gameObject());
}

Transform& Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount())
    throw std::out_of_range(fmt::format("child index {} of '{}' is out of range (it has {} children)", index,
                                        gameObject().Name(), ChildCount()));
  return *_children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (_parent == nullptr) return World::Current().Scenes().RootIndex(*this);
  auto& s = _parent->_children;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (_parent == nullptr) {
    World::Current().Scenes().MoveRoot(*this, index);
    return;
  }
  auto& s = _parent->_children;
  s.erase(std::find(s.begin(), s.end(), this));
  // Clamped after the removal, so the size counts the other siblings: among 4 children the highest
  // index is 3, which appends. Reordering changes no parent, so neither the caches nor
  // HierarchyVersion are touched.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

Transform& Transform::Root() {
  Transform* t = this;
  while (t->_parent != nullptr) t = t->_parent;
  return *t;
}

// The walk starts at this transform, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t != nullptr; t = t->_parent)
    if (t == &other) return true;
  return false;
}

// Resolves one name per round and never backtracks: with two children named "a", "a/b" searches
// only the first of them for "b". An empty path returns this transform, and a trailing slash is
// ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->_children)
      if (c->gameObject().Name() == name) {
        next = c;
        break;
      }
    if (next == nullptr) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

uint64_t Transform::HierarchyVersion() { return HierarchyChanges(); }

// SetParent removes the child from this list, which is what ends the loop. Taking the last child
// means the removal shifts no others.
void Transform::DetachChildren() {
  while (!_children.empty()) _children.back()->SetParent(nullptr, true);
}

}  // namespace engine
