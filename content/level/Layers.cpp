// The level's layer matrix. Depends on engine/physics. Main thread only.
#include "content/level/Layers.h"

#include "engine/physics/Physics.h"

namespace content {

// Only switches layer pairs off, so a pair not named here keeps the setting it already had.
void ApplyLevelLayerMatrix() {
  using engine::Physics;
  for (int layer = 0; layer < 32; ++layer) {
    // Layer 10 passes this test too, so bullets ignore each other, and the ragdoll lines below
    // need no bullet pair.
    if (layer != kLayerZombie && layer != kLayerProp) Physics::IgnoreLayerCollision(kLayerBullet, layer);
  }
  Physics::IgnoreLayerCollision(kLayerRagdoll, kLayerZombie);
  Physics::IgnoreLayerCollision(kLayerRagdoll, kLayerTrain);
  Physics::IgnoreLayerCollision(kLayerZombie, kLayerZombie);
  Physics::IgnoreLayerCollision(kLayerZombie, kLayerGround);
  Physics::IgnoreLayerCollision(kLayerZombie, kLayerProp);
}

}  // namespace content
