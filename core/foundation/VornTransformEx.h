// VornTransformEx: transform helpers; Clear destroys every child object of a transform.
// Depends on engine/core. Main thread only.
#pragma once

#include "engine/core/Transform.h"

namespace vorn {

class VornTransformEx {
 public:
  // Queues the object of every child for destruction (deferred, so the walk over the children
  // is not disturbed); the transform itself stays. Returns the transform.
  static engine::Transform& Clear(engine::Transform& transform);
};

}  // namespace vorn
