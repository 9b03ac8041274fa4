// The engine's math vocabulary: glm types under engine names, and the angle constants.
// Depends on glm only. Types and constants only, so any thread may use them.
//
// Space conventions the whole engine keeps: the world is left-handed with X right, Y up and
// Z forward. A rotation maps local axes to world axes, so `rotation * Vec3(0, 0, 1)` is the
// forward direction of whatever carries that rotation. Quaternion products follow glm:
// `a * b` applies b first, then a.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// 32-bit float vectors, quaternion and matrix used by all engine and game code.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
// glm's constructor takes (w, x, y, z); the components are stored and named x, y, z, w.
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Degrees to radians and back, as single-precision constants the game's numbers were tuned with.
constexpr float kDeg2Rad = 0.0174532924f;
constexpr float kRad2Deg = 57.29578f;

// The rotation that changes nothing. glm leaves a default-constructed quaternion uninitialised,
// so code that means "no rotation" asks for this instead.
[[nodiscard]] inline Quat QuatIdentity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

}  // namespace engine
