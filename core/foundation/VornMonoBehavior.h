// VornMonoBehavior<T>: base of behaviours that take their per-frame call from the managed
// update loop instead of the engine; T is the concrete subclass. Depends on VornUpdateLoop.
// Main thread only.
#pragma once

#include <type_traits>

#include "core/foundation/IVornMonoBehavior.h"
#include "core/foundation/VornUpdateLoop.h"
#include "engine/core/Component.h"

namespace vorn {

template <class T>
class VornMonoBehavior : public engine::Behaviour, public virtual IVornMonoBehavior {
 public:
  // The behaviour's flags (Enabled while enabled, Update when T takes the per-frame call).
  [[nodiscard]] ManagedUpdateType UuType() const override { return _uuType; }

 protected:
  // Registers with the loop; an overriding subclass calls this base version.
  void OnEnable() override {
    static_assert(std::is_base_of_v<VornMonoBehavior<T>, T>,
                  "T must be the subclass itself: class X : VornMonoBehavior<X>");
    SetUuType(_uuType | ManagedUpdateType::Enabled);
    if constexpr (std::is_base_of_v<IVornMonoBehaviorUpdate, T>) SetUuType(_uuType | ManagedUpdateType::Update);
    if (!HasFlag(_uuType, ManagedUpdateType::Update)) return;
    if constexpr (std::is_base_of_v<IVornMonoBehaviorUpdate, T>) {
      auto& entry = static_cast<IVornMonoBehaviorUpdate&>(static_cast<T&>(*this));
      // Enabled again before the compaction took the old slot out: keep that one slot.
      if (VornUpdateLoop::CancelPendingRemoval(entry)) return;
      VornUpdateLoop::Add(entry);
    }
  }
  // Marks the slot for removal; an overriding subclass calls this base version.
  void OnDisable() override {
    SetUuType(_uuType ^ ManagedUpdateType::Enabled);
    if (HasFlag(_uuType, ManagedUpdateType::Update)) VornUpdateLoop::Remove();
  }

 private:
  void SetUuType(ManagedUpdateType value) { _uuType = value; }
  ManagedUpdateType _uuType = ManagedUpdateType::None;
};

}  // namespace vorn
