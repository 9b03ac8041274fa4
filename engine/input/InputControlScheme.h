// InputControlScheme: a named set of required devices with the binding group that belongs
// to it ("Touch" needs a touchscreen). Depends on the standard library. A value type.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct InputControlScheme {
  struct DeviceRequirement {
    std::string devicePath;  // "<Keyboard>"
    bool isOptional = false;
    bool isOR = false;  // alternative to the requirement before it
  };

  std::string name;
  std::string bindingGroup;
  std::vector<DeviceRequirement> devices;

  // True when every required device (or one of each OR chain) is among the present ones
  // (device names without brackets: "Keyboard").
  [[nodiscard]] bool SupportsDevices(const std::vector<std::string>& present) const;
};

}  // namespace engine
