// VornUpdateLoop: the framework's managed per-frame loop over behaviours that registered
// through VornMonoBehavior<T>; removals are batched into compactions around each pass.
// Depends on VornSingleton, VornLog and the engine's per-frame task stream. Main thread only.
#pragma once

#include <string_view>
#include <vector>

#include "core/foundation/IVornMonoBehavior.h"
#include "core/foundation/VornSingleton.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace vorn {

class VornUpdateLoop : public VornSingleton<VornUpdateLoop> {
 public:
  static constexpr std::string_view FullName = "Vorn.Framework.VornUpdateLoop";
  static constexpr int kInitialCapacity = 128;

  // Appends an entry in a new slot (doubling the slots first when count + 1 reaches them).
  static void Add(IVornMonoBehaviorUpdate& entry);
  // One more pending removal; the compaction finds the disabled entry by its flags.
  static void Remove();
  // A behaviour enabled again while its slot still waits for removal keeps that slot: the
  // pending removal is cancelled. True when that happened (then nothing needs adding).
  static bool CancelPendingRemoval(const IVornMonoBehaviorUpdate& entry);
  // Takes disabled entries out, filling their slots from the end (runs around each pass).
  static void PrepareQueue();
  // One frame of the loop: compaction when removals are pending, the pass, compaction again.
  static void RunFrame();

  // Used slots, pending removals and slot capacity (diagnostics and tests).
  [[nodiscard]] static int Count() { return _countInUpdateQueue; }
  [[nodiscard]] static int PendingRemovals() { return _countInUpdateQueueForRemove; }
  [[nodiscard]] static int Capacity() { return static_cast<int>(Slots().size()); }
  // The entry in a used slot, null when its behaviour no longer exists.
  [[nodiscard]] static IVornMonoBehaviorUpdate* EntryAt(int index);
  // Empties the queue (tests run many worlds in one process).
  static void ResetQueueForTests();

 protected:
  void Awake() override;

 public:
  // One slot: the entry and a handle that tells whether its behaviour still exists (a
  // destroyed behaviour's memory goes after the frame, before the next compaction).
  struct QueueSlot {
    IVornMonoBehaviorUpdate* entry = nullptr;
    engine::Ref<engine::Object> alive;
  };

 private:
  static std::vector<QueueSlot>& Slots();
  static void QueueCopyToBiggerArrayIfNeed();
  static void UpdateAll(int first, int count);
  static bool IsEnabledEntry(const QueueSlot& slot);
  engine::Task<> Loop();

  inline static int _countInUpdateQueue = 0;
  inline static int _countInUpdateQueueForRemove = 0;
};

}  // namespace vorn
