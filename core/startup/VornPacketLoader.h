// VornPacketLoader: the designer asset that runs the start-up's loading packets in order,
// with status texts for the splash screen, a haptic pulse at the end and allPacketLoaded,
// on which the start-up loader moves on. Depends on VornPacket, engine services (haptics)
// and tasks. Main thread only (the run's first hop is a worker, its body runs on the main thread).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/startup/VornPacket.h"
#include "engine/core/Resources.h"
#include "engine/core/SerialEvent.h"
#include "engine/core/Task.h"
#include "engine/services/Haptics.h"

namespace vorn {

class VornPacketLoader : public engine::Asset<VornPacketLoader>, public std::enable_shared_from_this<VornPacketLoader> {
 public:
  // Wait before the first packet and after the last (at least one frame each).
  int timeDelayMs = 10;
  // Whether the haptic pulse plays at the end.
  bool enabledFeedback = true;
  // Read by no code.
  std::string soundFeedback;
  // The pulse played at the end.
  engine::HapticPatterns hapticTypes = engine::HapticPatterns::LightImpact;
  // Status texts for the splash screen.
  VornEventHandleString handleGlobalProgressState;
  // Raised once at the end of every run.
  engine::SerialEvent<> allPacketLoaded;
  // The packets, run in list order.
  std::vector<engine::AssetRef<VornPacket>> packets;

  // Starts a run and returns at once; the asset must be owned by a shared_ptr.
  void Loader();
  // The same as Loader.
  void LoadPacket() { Loader(); }
  // Raises the status text.
  void UpdateState(const std::string& state);
  // The haptic pulse, when enabled; a failing pulse is logged.
  void UserFeedback();

 private:
  static engine::Task<> RunBody(std::shared_ptr<VornPacketLoader> self);
  engine::Task<> RunPackets();
};

}  // namespace vorn

template <>
struct engine::Fields<vorn::VornPacketLoader> {
  using L = vorn::VornPacketLoader;
  static constexpr std::string_view Name = "VornPacketLoader";
  static constexpr auto List = std::make_tuple(
      engine::Field("timeDelayMs", &L::timeDelayMs), engine::Field("enabledFeedback", &L::enabledFeedback),
      engine::Field("soundFeedback", &L::soundFeedback), engine::Field("hapticTypes", &L::hapticTypes),
      engine::Field("packets", &L::packets));
};
