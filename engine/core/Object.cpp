// Object identity and the slot table behind Ref<T>. Main thread only.
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct SlotEntry {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Built on first use, so an object constructed during another file's static initialisation finds
// the table ready.
std::vector<SlotEntry>& Slots() {
  static std::vector<SlotEntry> slots;
  return slots;
}

std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}

size_t& Live() {
  static size_t live = 0;
  return live;
}

uint64_t& Released() {
  static uint64_t released = 0;
  return released;
}

int NextInstanceId() {
  static int next = 0;
  return ++next;
}

}  // namespace

// The bounds test also turns away kNone, the slot of an empty handle.
Object* ObjectSlots::Resolve(uint32_t slot, uint32_t generation) {
  auto& slots = Slots();
  if (slot >= slots.size()) return nullptr;
  const SlotEntry& e = slots[slot];
  return e.generation == generation ? e.object : nullptr;
}

size_t ObjectSlots::LiveCount() { return Live(); }

uint64_t ObjectSlots::ReleaseCount() { return Released(); }

uint32_t ObjectSlots::Acquire(Object* object, uint32_t& generation) {
  auto& slots = Slots();
  auto& free = FreeSlots();
  uint32_t slot;
  if (!free.empty()) {
    slot = free.back();
    free.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[slot].object = object;
  // Release has already raised the generation of a reused slot, so it is handed out as it stands.
  generation = slots[slot].generation;
  ++Live();
  return slot;
}

void ObjectSlots::Release(uint32_t slot) {
  auto& e = Slots()[slot];
  e.object = nullptr;
  // A handle holding slot 3, generation 1 stops matching here: the slot moves to 2, and its next
  // object gets 2.
  ++e.generation;
  FreeSlots().push_back(slot);
  --Live();
  ++Released();
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name) : _name(std::move(name)), _instanceId(NextInstanceId()) {
  _slot = ObjectSlots::Acquire(this, _generation);
}

// Passes on the name alone, so the copy acquires its own id and slot.
Object::Object(const Object& other) : Object(other._name) {}

Object::~Object() { MarkDestroyed(); }

void Object::MarkDestroyed() {
  // The destructor comes here again after an earlier MarkDestroyed; a second release would list
  // the slot as free twice and give it to two objects.
  if (_slot == ObjectSlots::kNone) return;
  ObjectSlots::Release(_slot);
  _slot = ObjectSlots::kNone;
}

}  // namespace engine
