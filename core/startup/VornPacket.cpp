// VornPacket: the progress setter and the bundle packet. Depends on fmt. Main thread only.
#include "core/startup/VornPacket.h"

#include <fmt/format.h>

namespace vorn {

void VornPacket::SetProgress(float value) {
  _progress = value;
  // fmt's shortest form matches the general number format: 50 gives "50", 12.5 gives "12.5".
  handleProgress.Invoke(fmt::format("{}... {}%", namePacket, value));
  if (_progress >= 100) _loaded = true;
}

engine::Task<> LoadPacketBundle::Load() { co_return; }

}  // namespace vorn
