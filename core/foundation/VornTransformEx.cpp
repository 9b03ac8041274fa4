// VornTransformEx. Main thread only.
#include "core/foundation/VornTransformEx.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace vorn {

// Walks the children by ascending index, which reaches each one only because deferred destruction
// leaves ChildCount and the indices unchanged.
engine::Transform& VornTransformEx::Clear(engine::Transform& transform) {
  for (int i = 0; i < transform.ChildCount(); ++i) engine::Destroy(transform.GetChild(i).gameObject());
  return transform;
}

}  // namespace vorn
