// VornEventHandleBool / Float / String: the framework's designer-bindable events with one
// argument, raised by its toggles, user settings and packet loader. Content builders wire
// persistent listeners; code adds runtime ones. Depends on engine/core SerialEvent.
// Main thread only.
#pragma once

#include <string>

#include "engine/core/SerialEvent.h"

namespace vorn {

// A bindable event carrying a bool (a toggle's state, a user setting).
class VornEventHandleBool : public engine::SerialEvent<bool> {};
// A bindable event carrying a float (a slider's value, a progress).
class VornEventHandleFloat : public engine::SerialEvent<float> {};
// A bindable event carrying a text (the start-up status lines).
class VornEventHandleString : public engine::SerialEvent<std::string> {};

}  // namespace vorn
