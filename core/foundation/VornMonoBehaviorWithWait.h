// VornMonoBehaviorWithWait<T>: base of components whose enable and disable work must wait
// for the finished start-up (core state LoadedAllSystems) and, for enabling, for the
// singleton T. Depends on VornGameCore's state, VornSingleton<T> and engine tasks.
// Main thread only.
#pragma once

#include "core/foundation/VornSingleton.h"
#include "core/startup/VornGameCore.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace vorn {

template <class T>
class VornMonoBehaviorWithWait : public engine::Behaviour {
 public:
  // Milliseconds of game time between two polls (at least one frame).
  static constexpr int kPollMs = 5;

 protected:
  // The subclass's enable work, once the core and the singleton are ready.
  virtual void VornOnEnable() = 0;
  // The subclass's disable work, once the core is ready; only after a delivered enable.
  virtual void VornOnDisable() = 0;

  // Overrides of these two call the base version.
  void OnEnable() override {
    MonoDisabled = false;
    EnableRun(++_generation).BindTo(*this).Forget();
  }
  void OnDisable() override {
    MonoDisabled = true;
    DisableRun(++_generation).BindTo(*this).Forget();
  }

  // Set while the component is disabled.
  bool MonoDisabled = false;

 private:
  [[nodiscard]] bool IsDisabled() const { return MonoDisabled || !Enabled(); }
  // Only the latest enable or disable may act: an older run that wakes up after a newer
  // switch ends without calling anything.
  [[nodiscard]] bool Superseded(int generation) const { return generation != _generation; }

  engine::Task<> EnableRun(int generation) {
    while (VornGameCore::State() != CoreState::LoadedAllSystems) {
      co_await engine::Delay(kPollMs);
      if (IsDisabled() || Superseded(generation)) co_return;
    }
    while (!VornSingleton<T>::HasInstance()) {
      co_await engine::Delay(kPollMs);
      if (IsDisabled() || Superseded(generation)) co_return;
    }
    if (IsDisabled() || Superseded(generation)) co_return;
    _enableDelivered = true;
    VornOnEnable();
  }

  engine::Task<> DisableRun(int generation) {
    while (VornGameCore::State() != CoreState::LoadedAllSystems) {
      co_await engine::Delay(kPollMs);
      if (!MonoDisabled || Superseded(generation)) co_return;
    }
    if (Superseded(generation) || !_enableDelivered || !VornSingleton<T>::HasInstance()) co_return;
    _enableDelivered = false;
    VornOnDisable();
  }

  int _generation = 0;
  bool _enableDelivered = false;
};

}  // namespace vorn
