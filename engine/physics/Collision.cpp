// Collision accessors. Main thread only.
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

GameObject& Collision::gameObject() const { return collider.gameObject(); }
Transform& Collision::transform() const { return collider.transform(); }

}  // namespace engine
