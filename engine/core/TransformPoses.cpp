// The pose chunks, the free list and the chunk directory. Depends on nothing else of the
// engine. Main thread only (slot values excepted, see the header).
#include "engine/core/TransformPoses.h"

namespace engine {
namespace {

struct Store {
  std::vector<std::unique_ptr<PoseChunk>> owned;
  std::vector<PoseChunk*> chunks;
  std::vector<uint32_t> free;  // slot numbers, most recently freed last
  uint32_t used = 0;           // slots handed out at least once (the next fresh one)
  size_t inUse = 0;
};

Store& TheStore() {
  static Store store;
  return store;
}

}  // namespace

PoseSlot TransformPoses::Acquire(Transform& owner, uint8_t cacheFlags) {
  Store& s = TheStore();
  uint32_t number;
  if (!s.free.empty()) {
    number = s.free.back();
    s.free.pop_back();
  } else {
    number = s.used++;
    if ((number >> PoseChunk::kShift) == s.chunks.size()) {
      s.owned.push_back(std::make_unique<PoseChunk>());
      s.owned.back()->number = static_cast<uint32_t>(s.chunks.size());
      s.chunks.push_back(s.owned.back().get());
    }
  }
  const PoseSlot slot{s.chunks[number >> PoseChunk::kShift], number & (PoseChunk::kSize - 1)};
  slot.Position() = glm::vec3(0, 0, 0);
  slot.Rotation() = glm::quat(1, 0, 0, 0);
  slot.Scale() = glm::vec3(1, 1, 1);
  slot.Cache().store(cacheFlags, std::memory_order_relaxed);
  slot.chunk->owner[slot.index] = &owner;
  ++s.inUse;
  return slot;
}

void TransformPoses::Release(PoseSlot slot) {
  Store& s = TheStore();
  slot.chunk->owner[slot.index] = nullptr;
  s.free.push_back(Number(slot));
  --s.inUse;
}

uint32_t TransformPoses::Number(PoseSlot slot) { return (slot.chunk->number << PoseChunk::kShift) | slot.index; }

const std::vector<PoseChunk*>& TransformPoses::Chunks() { return TheStore().chunks; }

size_t TransformPoses::InUse() { return TheStore().inUse; }

}  // namespace engine
