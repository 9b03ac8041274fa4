// VornAdController and VornIos14: singleton types the ad and iOS kits reserve; they have
// nothing beyond what every singleton has. Depends on VornSingleton. Main thread only.
#pragma once

#include <string_view>

#include "core/foundation/VornSingleton.h"

namespace vorn {

// The ad kit's controller slot.
class VornAdController : public VornSingleton<VornAdController> {
 public:
  static constexpr std::string_view FullName = "Vorn.VornAd.VornAdController";
};

// The iOS tracking-consent slot; nothing of it is built on this platform beyond the type.
class VornIos14 : public VornSingleton<VornIos14> {
 public:
  static constexpr std::string_view FullName = "Vorn.Mobile.VornIos14";
};

}  // namespace vorn
