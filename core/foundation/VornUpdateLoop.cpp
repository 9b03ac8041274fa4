// VornUpdateLoop: slot array, growth, compaction and the per-frame pass.
// Depends on the engine's task stream and log, VornLog. Main thread only.
#include "core/foundation/VornUpdateLoop.h"

#include <exception>

#include "engine/core/Log.h"

namespace vorn {

// The used slots are packed at the front of one static array, and _countInUpdateQueue marks their
// end. Add appends there, while Remove only raises a counter and leaves the slot in place.
// RunFrame, driven once per engine frame by Loop, turns that counter into real removals through
// PrepareQueue before and after it calls the entries.
std::vector<VornUpdateLoop::QueueSlot>& VornUpdateLoop::Slots() {
  static std::vector<QueueSlot> slots(kInitialCapacity);
  return slots;
}

void VornUpdateLoop::QueueCopyToBiggerArrayIfNeed() {
  auto& slots = Slots();
  // At 127 used slots of 128 the test holds and the array grows to 256, so Add finds a free slot
  // at the count and leaves at least one spare behind it.
  if (_countInUpdateQueue + 1 >= static_cast<int>(slots.size())) slots.resize(slots.size() * 2);
}

void VornUpdateLoop::Add(IVornMonoBehaviorUpdate& entry) {
  QueueCopyToBiggerArrayIfNeed();
  QueueSlot& slot = Slots()[static_cast<size_t>(_countInUpdateQueue)];
  slot.entry = &entry;
  // The cast goes across from the interface to engine::Object; an entry that is no such object
  // gets a null handle and is then passed over like a destroyed one.
  slot.alive = dynamic_cast<engine::Object*>(&entry);
  ++_countInUpdateQueue;
}

void VornUpdateLoop::Remove() { ++_countInUpdateQueueForRemove; }

bool VornUpdateLoop::CancelPendingRemoval(const IVornMonoBehaviorUpdate& entry) {
  if (_countInUpdateQueueForRemove <= 0) return false;
  auto& slots = Slots();
  for (int i = 0; i < _countInUpdateQueue; ++i) {
    // The address alone proves nothing, as a new behaviour may be allocated where a destroyed one
    // lay; the handle tells them apart.
    if (slots[static_cast<size_t>(i)].entry == &entry && slots[static_cast<size_t>(i)].alive) {
      --_countInUpdateQueueForRemove;
      return true;
    }
  }
  return false;
}

bool VornUpdateLoop::IsEnabledEntry(const QueueSlot& slot) {
  return slot.entry != nullptr && slot.alive &&
         HasFlag(slot.entry->UuType(), IVornMonoBehavior::ManagedUpdateType::Enabled);
}

void VornUpdateLoop::PrepareQueue() {
  auto& slots = Slots();
  auto clear = [&](int index) { slots[static_cast<size_t>(index)] = QueueSlot{}; };
  auto removed = [&] {
    // Stops at zero because the inner loop below may drop more disabled or destroyed entries than
    // were counted.
    if (_countInUpdateQueueForRemove > 0) --_countInUpdateQueueForRemove;
  };
  int i = 0;
  // Order is not kept. With A and C enabled, b and d disabled and two removals pending, [A, b, C,
  // d] first loses d from the end, then C moves into the slot of b, leaving [A, C].
  while (_countInUpdateQueueForRemove > 0 && i < _countInUpdateQueue) {
    if (IsEnabledEntry(slots[static_cast<size_t>(i)])) {
      ++i;
      continue;
    }
    while (_countInUpdateQueue - 1 > i && !IsEnabledEntry(slots[static_cast<size_t>(_countInUpdateQueue - 1)])) {
      clear(_countInUpdateQueue - 1);
      --_countInUpdateQueue;
      removed();
    }
    if (_countInUpdateQueue - 1 > i) {
      const int last = _countInUpdateQueue - 1;
      slots[static_cast<size_t>(i)] = slots[static_cast<size_t>(last)];
      clear(last);
      _countInUpdateQueue = last;
      removed();
      // The inner loop stopped at an enabled last entry, so the one just moved here needs no
      // second check.
      ++i;
    } else {
      // Slot i is now the last used one, so there is nothing to move into it.
      clear(i);
      _countInUpdateQueue = i;
      removed();
    }
  }
  if (_countInUpdateQueueForRemove > 0) VornLog::LogError("VornUpdateLoop", "Not all removed or remove counter wrong");
}

void VornUpdateLoop::UpdateAll(int first, int count) {
  // The bound was taken before the pass, so entries added by a VornUpdate call lie beyond it and
  // first run in the next frame.
  for (int i = first; i < count; ++i) {
    // Read the slot afresh: an entry's call may add entries and so regrow the slots.
    const QueueSlot slot = Slots()[static_cast<size_t>(i)];
    if (slot.entry == nullptr || !slot.alive) continue;
    try {
      slot.entry->VornUpdate();
    } catch (...) {
      engine::Log::Exception(std::current_exception());
    }
  }
}

void VornUpdateLoop::RunFrame() {
  if (_countInUpdateQueueForRemove > 0) PrepareQueue();
  UpdateAll(0, _countInUpdateQueue);
  // Removals requested during the pass are taken out here, when no loop is walking the slots any
  // more.
  if (_countInUpdateQueueForRemove > 0) PrepareQueue();
}

IVornMonoBehaviorUpdate* VornUpdateLoop::EntryAt(int index) {
  if (index < 0 || index >= _countInUpdateQueue) return nullptr;
  const QueueSlot& slot = Slots()[static_cast<size_t>(index)];
  return slot.alive ? slot.entry : nullptr;
}

void VornUpdateLoop::ResetQueueForTests() {
  Slots().assign(kInitialCapacity, QueueSlot{});
  _countInUpdateQueue = 0;
  _countInUpdateQueueForRemove = 0;
}

void VornUpdateLoop::Awake() {
  VornSingleton<VornUpdateLoop>::Awake();
  Loop().BindTo(*this).Forget();
}

engine::Task<> VornUpdateLoop::Loop() {
  const engine::FrameStream frames = engine::EveryUpdate();
  for (;;) {
    co_await frames.Next();
    RunFrame();
  }
}

}  // namespace vorn
