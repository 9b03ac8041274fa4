// Physics layers of the level's objects and the pairs that must not touch. Depends on
// engine/physics. Main thread only.
#pragma once

namespace content {

inline constexpr int kLayerZombie = 8;   // a zombie's root box (trigger) that bullets hit
inline constexpr int kLayerRagdoll = 9;  // a zombie's bones
inline constexpr int kLayerBullet = 10;  // bullets and rockets (triggers)
inline constexpr int kLayerTrain = 11;   // rail cars and their loose pieces
inline constexpr int kLayerGround = 12;  // tile grounds
inline constexpr int kLayerProp = 13;    // pieces of destructible props

// Applies the level's layer matrix to the current world's physics: bullets touch zombies and
// prop pieces only, bones touch the ground and each other but not the zombie roots, the train or
// bullets, and zombies walk through props.
void ApplyLevelLayerMatrix();

}  // namespace content
