// VornUsesGameSettings: the framework singleton of the user's on/off options. Created under
// the singleton root from the loader's first-priority list, it loads the options asset before
// its first frame and applies every saved value once. A missing asset is an empty list.
// Depends on VornSingleton, VornLoader and VornUserGameSettingsSo. Main thread only.
#pragma once

#include <memory>
#include <string_view>

#include "core/foundation/VornSingleton.h"
#include "core/settings/VornUserGameSettingsSo.h"

namespace vorn {

class VornUsesGameSettings : public VornSingleton<VornUsesGameSettings> {
 public:
  static constexpr std::string_view FullName = "Vorn.VornCore.VornUsesGameSettings";

  // Declared for designers; no step reads it.
  enum class SwitchType { Toggle = 0, Slider = 1 };

  // A designer switch that no step reads.
  bool isCreateUiMenu = false;
  // The options; null until the first frame, or when the asset is missing.
  std::shared_ptr<VornUserGameSettingsSo> gameSettingsSo;

  // Start-up hook (subsystem registration): appends the one cached action that creates the
  // singleton under the root to the loader's first-priority list, when that list exists.
  static void SubsystemRegistration();
  // InitSetup on every option, in list order (nothing without options).
  void InitSetup();
  // The number of options (0 without the asset).
  [[nodiscard]] size_t SetupCount() const;
  // The option at index, kept alive with its asset; std::out_of_range outside the list.
  [[nodiscard]] std::shared_ptr<VornUserGameSetup> Setup(size_t index) const;

 protected:
  // The singleton's step, then loads the options and applies them.
  void Start() override;
};

}  // namespace vorn
