// InputControlScheme: device requirement checks. Depends on InputBinding's text compare.
// Any thread.
#include "engine/input/InputControlScheme.h"

#include <algorithm>

#include "engine/input/InputBinding.h"

namespace engine {

namespace {

bool Present(const std::string& devicePath, const std::vector<std::string>& present) {
  std::string_view name = devicePath;
  if (name.size() >= 2 && name.front() == '<' && name.back() == '>') name = name.substr(1, name.size() - 2);
  return std::any_of(present.begin(), present.end(), [&](const std::string& p) { return EqualsIgnoreCase(p, name); });
}

}  // namespace

bool InputControlScheme::SupportsDevices(const std::vector<std::string>& present) const {
  // Requirements form chains of alternatives: a requirement with isOR joins the one before.
  bool chainMet = true;
  bool chainOptional = true;
  bool first = true;
  for (const DeviceRequirement& d : devices) {
    if (!d.isOR) {
      if (!first && !chainMet && !chainOptional) return false;
      chainMet = Present(d.devicePath, present);
      chainOptional = d.isOptional;
    } else {
      chainMet = chainMet || Present(d.devicePath, present);
      chainOptional = chainOptional && d.isOptional;
    }
    first = false;
  }
  return first || chainMet || chainOptional;
}

}  // namespace engine
