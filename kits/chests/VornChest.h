// VornChest: a chest data asset — an icon and the seconds left before it opens — and the
// text its cell shows for that time. Depends on engine/core Resources and VornChestUI.
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/Object.h"
#include "engine/core/Resources.h"

namespace vorn {

class VornChestUI;

class VornChest : public engine::Asset<VornChest> {
 public:
  // Name of the chest's sprite (assets/sprites/<name>.png, or one content registered).
  std::string icons;
  // Seconds left before the chest opens.
  float timeSecondOpening = 10.0f;

  [[nodiscard]] float TimeSecondOpening() const { return timeSecondOpening; }
  // Stores the time, then shows it on the cell while the cell exists: "Open" when it is not
  // above 0, else DateType(value).
  void SetTimeSecondOpening(float value);
  // True once the time has run out (0 or less).
  [[nodiscard]] bool IsOutTime() const { return timeSecondOpening <= 0.0f; }
  // A positive span of seconds as hh:mm:ss, with "d." in front from one day on and seven
  // fraction digits when there is a part of a second ("00:00:02.5000000"); taken to the
  // nearest millisecond. Spans beyond about 292 years show that longest span.
  [[nodiscard]] static std::string DateType(float seconds);
  // The text a cell shows for a time: "Open" when it is not above 0 (or not a number).
  [[nodiscard]] static std::string TimerText(float seconds);
  // Opens an out-of-time chest: its cell goes (the chest stays in its list). Before that,
  // changes nothing.
  void Use();
  // Stores the chest's cell.
  void SetTargetUI(VornChestUI* chestUI);
  // The chest's cell, or null once it is gone.
  [[nodiscard]] VornChestUI* CurrentUiElement() const { return currentUiElement.Get(); }
  // Lowers the time by one second through the setter.
  void MinusSecond() { SetTimeSecondOpening(timeSecondOpening - 1.0f); }

 private:
  engine::Ref<VornChestUI> currentUiElement;
};

}  // namespace vorn

template <>
struct engine::Fields<vorn::VornChest> {
  using S = vorn::VornChest;
  static constexpr std::string_view Name = "VornChest";
  static constexpr auto List =
      std::make_tuple(engine::Field("icons", &S::icons), engine::Field("timeSecondOpening", &S::timeSecondOpening));
};
