// IVornMonoBehavior and its per-frame, late and fixed-step interfaces: what the managed
// update loop calls on behaviours that opted in. Depends on nothing. Main thread only.
#pragma once

namespace vorn {

class IVornMonoBehavior {
 public:
  // Flags of a managed behaviour.
  enum class ManagedUpdateType : int { None = 0, Enabled = 1, Update = 2, LateUpdate = 4, FixedUpdate = 8 };

  virtual ~IVornMonoBehavior() = default;
  // The behaviour's current flags.
  [[nodiscard]] virtual ManagedUpdateType UuType() const = 0;
};

[[nodiscard]] constexpr IVornMonoBehavior::ManagedUpdateType operator|(IVornMonoBehavior::ManagedUpdateType a,
                                                                       IVornMonoBehavior::ManagedUpdateType b) {
  return static_cast<IVornMonoBehavior::ManagedUpdateType>(static_cast<int>(a) | static_cast<int>(b));
}
[[nodiscard]] constexpr IVornMonoBehavior::ManagedUpdateType operator^(IVornMonoBehavior::ManagedUpdateType a,
                                                                       IVornMonoBehavior::ManagedUpdateType b) {
  return static_cast<IVornMonoBehavior::ManagedUpdateType>(static_cast<int>(a) ^ static_cast<int>(b));
}
// True when every flag of `flag` is set in `value`.
[[nodiscard]] constexpr bool HasFlag(IVornMonoBehavior::ManagedUpdateType value,
                                     IVornMonoBehavior::ManagedUpdateType flag) {
  return (static_cast<int>(value) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Takes the loop's per-frame call.
class IVornMonoBehaviorUpdate : public virtual IVornMonoBehavior {
 public:
  virtual void VornUpdate() = 0;
};

// Declared for a late call; no loop serves it.
class IVornMonoBehaviorLateUpdate : public virtual IVornMonoBehavior {
 public:
  virtual void VornLateUpdate() = 0;
};

// Declared for a fixed-step call; no loop serves it.
class IVornMonoBehaviorFixedUpdate : public virtual IVornMonoBehavior {
 public:
  virtual void VornFixedUpdate() = 0;
};

}  // namespace vorn
