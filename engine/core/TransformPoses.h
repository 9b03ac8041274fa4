// TransformPoses: the engine's packed store of every transform's local pose (position, rotation,
// scale and the world-value cache flags), kept apart from the Transform objects so that a loop
// over many transforms touches only these values, in creation order. Depends on glm only.
// Acquire and Release: main thread only (like object creation). The values of a slot are read
// and written by whoever may touch its transform (a job's worker included).
//
// Slots live in fixed-size chunks that are never moved nor freed while the process runs, so an
// address taken from a slot stays valid while other threads' transforms are created and
// destroyed; the chunk directory itself is read only on the main thread (jobs take a copy).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Transform;

// One chunk of poses, one array per value, so a loop that moves positions reads no rotations.
struct PoseChunk {
  static constexpr uint32_t kShift = 12;
  static constexpr uint32_t kSize = 1u << kShift;

  std::array<glm::vec3, kSize> position;
  std::array<glm::quat, kSize> rotation;
  std::array<glm::vec3, kSize> scale;
  // Transform::CacheBit flags.
  std::array<std::atomic<uint8_t>, kSize> cache;
  // The transform each slot belongs to (for the rare work that needs more than the pose).
  std::array<Transform*, kSize> owner;
  // This chunk's place in TransformPoses::Chunks().
  uint32_t number = 0;
};

// Where one transform's pose lives: its chunk and its index there.
struct PoseSlot {
  PoseChunk* chunk = nullptr;
  uint32_t index = 0;

  [[nodiscard]] glm::vec3& Position() const { return chunk->position[index]; }
  [[nodiscard]] glm::quat& Rotation() const { return chunk->rotation[index]; }
  [[nodiscard]] glm::vec3& Scale() const { return chunk->scale[index]; }
  [[nodiscard]] std::atomic<uint8_t>& Cache() const { return chunk->cache[index]; }
  [[nodiscard]] Transform& Owner() const { return *chunk->owner[index]; }
};

class TransformPoses {
 public:
  // Main thread: a slot for the owner holding the identity pose with the given cache flags;
  // freed slots are reused first, most recently freed first.
  [[nodiscard]] static PoseSlot Acquire(Transform& owner, uint8_t cacheFlags);
  // Main thread: gives the slot back for reuse.
  static void Release(PoseSlot slot);
  // The slot's number: chunk number times PoseChunk::kSize plus its index.
  [[nodiscard]] static uint32_t Number(PoseSlot slot);
  // Main thread: every chunk so far, in order (a slot's chunk is chunks[number >> kShift]).
  [[nodiscard]] static const std::vector<PoseChunk*>& Chunks();
  // Slots in use (for tests and diagnostics).
  [[nodiscard]] static size_t InUse();
};

}  // namespace engine
