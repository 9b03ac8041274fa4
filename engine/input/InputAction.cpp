// InputAction: binding resolution, per-frame evaluation of the bound controls and the phase
// changes that raise started / performed / canceled.
// Depends on InputActionMap, InputSystem and engine/core Log. Main thread only.
#include "engine/input/InputAction.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

// "Name(key=value,key=value)" split into its name and parameters.
struct Invocation {
  std::string name;
  // Kept in text order, repeats included; the loops that read them assign as they go, so the last
  // value given for a key wins.
  std::vector<std::pair<std::string, std::string>> parameters;
};

std::string Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

// Accepts loose text without throwing: no parenthesis gives a bare name, a missing closing one
// reads to the end, and items without '=' are dropped. "Press(behavior=2, pressPoint=0.3)" gives
// the name Press and the pairs behavior/2 and pressPoint/0.3.
Invocation ParseInvocation(std::string_view text) {
  Invocation out;
  const size_t open = text.find('(');
  out.name = Trim(text.substr(0, open));
  if (open == std::string_view::npos) return out;
  const size_t close = text.find(')', open);
  std::string_view args = text.substr(open + 1, (close == std::string_view::npos ? text.size() : close) - open - 1);
  while (!args.empty()) {
    const size_t comma = args.find(',');
    const std::string_view item = args.substr(0, comma);
    const size_t eq = item.find('=');
    if (eq != std::string_view::npos) out.parameters.emplace_back(Trim(item.substr(0, eq)), Trim(item.substr(eq + 1)));
    if (comma == std::string_view::npos) break;
    args.remove_prefix(comma + 1);
  }
  return out;
}

// Interactions are separated by commas outside parentheses.
std::vector<Invocation> ParseInvocationList(std::string_view text) {
  std::vector<Invocation> out;
  int depth = 0;
  size_t start = 0;
  // Runs one step past the last character so the final item is cut by the same branch as the
  // others; the size test comes first, so that index is not read. In "A(x=1,y=2),B" the inner
  // comma is at depth 1, which leaves two items.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || (text[i] == ',' && depth == 0)) {
      if (std::string item = Trim(text.substr(start, i - start)); !item.empty()) out.push_back(ParseInvocation(item));
      start = i + 1;
    } else if (text[i] == '(') {
      ++depth;
    } else if (text[i] == ')') {
      --depth;
    }
  }
  return out;
}

float ParseFloat(const std::string& text, std::string_view what) {
  try {
    size_t used = 0;
    const float v = std::stof(text, &used);
    // stof stops at the first character it can't use, so "0.5s" parses as 0.5 with 3 characters
    // used; comparing the count sends such text to the error below.
    if (used == text.size()) return v;
  } catch (const std::exception&) {
  }
  throw std::invalid_argument(fmt::format("{} '{}' is not a number; write it like 0.5", what, text));
}

}  // namespace

InputAction::InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type)
    : _map(&map), _name(std::move(name)), _id(std::move(id)), _type(type) {}

std::string InputAction::FullName() const { return fmt::format("{}/{}", _map->name(), _name); }

std::vector<const InputBinding*> InputAction::bindings() const {
  std::vector<const InputBinding*> out;
  bool inComposite = false;
  for (const InputBinding& b : _map->bindings()) {
    // A part belongs to the composite it follows in the list, whatever its own action field says,
    // so the order of the map's bindings carries meaning.
    if (b.isPartOfComposite) {
      if (inComposite) out.push_back(&b);
      continue;
    }
    inComposite = false;
    // Names match without regard to case, ids exactly. The empty test keeps an action without an
    // id from claiming bindings whose action field is empty.
    if (EqualsIgnoreCase(b.action, _name) || (!_id.empty() && b.action == _id)) {
      out.push_back(&b);
      inComposite = b.isComposite;
    }
  }
  return out;
}

void InputAction::SetInteractions(std::string v) {
  // Parsing starts from the defaults, so a parameter absent from the new text doesn't keep its
  // value from the old one.
  _hasPress = false;
  _pressBehavior = PressBehavior::PressOnly;
  _pressPoint = kDefaultPressPoint;
  for (const Invocation& inv : ParseInvocationList(v)) {
    if (!EqualsIgnoreCase(inv.name, "Press")) {
      throw std::invalid_argument(fmt::format(
          "action '{}': interaction '{}' is not supported; use Press (behavior 0, 1 or 2) or none", _name, inv.name));
    }
    _hasPress = true;
    for (const auto& [key, value] : inv.parameters) {
      if (EqualsIgnoreCase(key, "behavior")) {
        const float b = ParseFloat(value, "Press behavior");
        // The exact comparison rejects values such as 1.5, which the cast below would cut to 1.
        if (b != 0.0f && b != 1.0f && b != 2.0f) {
          throw std::out_of_range(fmt::format("behavior: {} is not a press behavior; use 0, 1 or 2", value));
        }
        _pressBehavior = static_cast<PressBehavior>(static_cast<int>(b));
      } else if (EqualsIgnoreCase(key, "pressPoint")) {
        _pressPoint = ParseFloat(value, "Press pressPoint");
      }
    }
  }
  _interactions = std::move(v);
}

// Rebuilds the list of controls that Evaluate reads, but only when marked dirty, so updates and
// reads can call it freely. Mask and device filters are applied here, not during evaluation, which
// means a change to either needs a new resolve to take effect.
void InputAction::Resolve() const {
  if (!_dirty) return;
  _dirty = false;
  _resolved.clear();
  const std::optional<InputBinding> mask = _map->EffectiveBindingMask();
  auto accept = [&](const InputBinding& b, std::optional<InputControl>& control) {
    if (mask && !b.MatchesMask(*mask)) return false;
    const ParsedControlPath parsed = ParseControlPath(b.path);
    if (!parsed.control) {
      // Only paths on these devices, or with no device at all, are reported; a path without a
      // control on another device is dropped silently.
      if (EqualsIgnoreCase(parsed.device, "Keyboard") || EqualsIgnoreCase(parsed.device, "Mouse") ||
          EqualsIgnoreCase(parsed.device, "Touchscreen") || parsed.device.empty()) {
        Log::Warning(
            fmt::format("input action '{}': no control at path '{}'; the binding is ignored", FullName(), b.path));
      }
      return false;
    }
    if (!_map->DeviceAllowed(parsed.control->device)) return false;
    control = parsed.control;
    return true;
  };

  const std::vector<InputBinding>& all = _map->bindings();
  for (size_t i = 0; i < all.size(); ++i) {
    const InputBinding& b = all[i];
    if (b.isPartOfComposite) continue;
    if (!EqualsIgnoreCase(b.action, _name) && (_id.empty() || b.action != _id)) continue;
    if (!b.isComposite) {
      std::optional<InputControl> control;
      if (accept(b, control))
        _resolved.push_back({.kind = Resolved::Kind::Single, .control = *control, .parts = {}, .mode = 0, .last = {}});
      continue;
    }
    // A composite's path holds its kind and parameters, not a control. The mask and device filters
    // are therefore applied to its parts, and a composite may survive with only some of them.
    const Invocation composite = ParseInvocation(b.path);
    Resolved r;
    if (EqualsIgnoreCase(composite.name, "2DVector") || EqualsIgnoreCase(composite.name, "Dpad")) {
      r.kind = Resolved::Kind::Vector2;
    } else if (EqualsIgnoreCase(composite.name, "1DAxis") || EqualsIgnoreCase(composite.name, "Axis")) {
      r.kind = Resolved::Kind::Axis;
    } else {
      throw std::invalid_argument(fmt::format(
          "action '{}': composite '{}' is not supported; use 2DVector, Dpad or 1DAxis", FullName(), b.path));
    }
    for (const auto& [key, value] : composite.parameters) {
      if (EqualsIgnoreCase(key, "mode")) r.mode = static_cast<int>(ParseFloat(value, "2DVector mode"));
    }
    // Parts are the unbroken run of entries after the composite; the outer loop later skips them
    // through the same flag.
    for (size_t j = i + 1; j < all.size() && all[j].isPartOfComposite; ++j) {
      std::optional<InputControl> control;
      if (accept(all[j], control)) r.parts.emplace_back(all[j].name, *control);
    }
    if (!r.parts.empty()) _resolved.push_back(std::move(r));
  }

  // The first surviving binding decides whether the action reads as a vector or a float. With none
  // left, the expected control type decides, so reads still have a definite type.
  if (!_resolved.empty()) {
    const Resolved& first = _resolved.front();
    _vector =
        first.kind == Resolved::Kind::Vector2 || (first.kind == Resolved::Kind::Single && first.control.IsVector());
  } else {
    _vector = EqualsIgnoreCase(_expectedControlType, "Vector2") || EqualsIgnoreCase(_expectedControlType, "Dpad");
  }
}

ControlReading InputAction::Evaluate(const Resolved& r, const InputSystem& system) const {
  if (r.kind == Resolved::Kind::Single) return system.Read(r.control);
  // Takes the strongest control among those sharing a part name: two keys bound to "up" and both
  // reading 1 give 1, not 2. A part with no control counts as 0.
  auto part = [&](std::string_view name) {
    float m = 0.0f;
    for (const auto& [partName, control] : r.parts)
      if (EqualsIgnoreCase(partName, name)) m = std::max(m, system.Read(control).magnitude);
    return m;
  };
  ControlReading out;
  if (r.kind == Resolved::Kind::Axis) {
    out.value = Vec2(part("positive") - part("negative"), 0.0f);
    out.magnitude = std::fabs(out.value.x);
    return out;
  }
  out.isVector = true;
  // Up and right both at 1 give (1, 1), which mode 0 turns into about (0.71, 0.71). Opposite parts
  // can cancel to zero, and that vector has to skip normalizing, which would divide by its zero
  // length.
  Vec2 v(part("right") - part("left"), part("up") - part("down"));
  // Mode 0 keeps diagonals at unit length, so moving diagonally is not faster.
  if (r.mode == 0 && v != Vec2(0.0f)) v = glm::normalize(v);
  out.value = v;
  out.magnitude = glm::length(v);
  return out;
}

// Sets what the first Update compares against. Normally a control already held is recorded as
// held, so enabling an action under a pressed key raises no press. With the initial state check
// everything stays at zero, and the same key counts as newly pressed.
void InputAction::Baseline() {
  _value = Vec2(0.0f);
  _held = false;
  _actuated = false;
  InputSystem* system = World::HasCurrent() ? World::Current().FindSystem<InputSystem>() : nullptr;
  if (system == nullptr) return;
  float best = -1.0f;
  Vec2 value(0.0f);
  for (Resolved& r : _resolved) {
    const ControlReading reading = Evaluate(r, *system);
    r.last = _initialStateCheck ? Vec2(0.0f) : reading.value;
    if (reading.magnitude > best) {
      best = reading.magnitude;
      value = reading.value;
    }
  }
  if (_initialStateCheck) return;
  _value = value;
  const float actuation = _vector ? glm::length(value) : std::fabs(value.x);
  _held = actuation >= _pressPoint;
  _actuated = actuation > 0.0f;
}

void InputAction::Enable() {
  if (_enabled) return;
  _enabled = true;
  _phase = InputActionPhase::Waiting;
  // Resolving comes first because the baseline reads the resolved controls.
  Resolve();
  Baseline();
  _map->OnActionEnabledChanged();
}

void InputAction::Disable() {
  if (!_enabled) return;
  // Cancel is raised while the action is still enabled and its value intact, so listeners can read
  // the last value; after the lines below, reads give zero.
  if (_phase == InputActionPhase::Started || _phase == InputActionPhase::Performed) Fire(InputActionPhase::Canceled);
  _enabled = false;
  _phase = InputActionPhase::Disabled;
  _value = Vec2(0.0f);
  _held = false;
  _actuated = false;
  _map->OnActionEnabledChanged();
}

void InputAction::Fire(InputActionPhase phase) {
  _phase = phase;
  if (phase == InputActionPhase::Performed) _performedFlag = true;
  CallbackContext context{this, phase};
  const Event<CallbackContext&>& event = phase == InputActionPhase::Started     ? started
                                         : phase == InputActionPhase::Performed ? performed
                                                                                : canceled;
  // Listeners are game code: one that fails must not stop the input update of the frame.
  try {
    event.Invoke(context);
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
  // Canceled lasts only while the listeners run. The enabled test keeps the Disabled phase when a
  // listener has switched the action off.
  if (phase == InputActionPhase::Canceled && _enabled) _phase = InputActionPhase::Waiting;
}

void InputAction::OnPress() {
  Fire(InputActionPhase::Started);
  // A started listener may disable the action, and performed must not follow then.
  if (!_enabled) return;
  if (_pressBehavior != PressBehavior::ReleaseOnly) Fire(InputActionPhase::Performed);
}

// Press only cancels on release, having performed on the press; the other two behaviors perform
// here. A release without a started press is ignored, as when a key was already held at Enable:
// the baseline marks it held, but the phase is still Waiting.
void InputAction::OnRelease() {
  if (_phase == InputActionPhase::Waiting || _phase == InputActionPhase::Disabled) return;
  if (_pressBehavior == PressBehavior::PressOnly) {
    Fire(InputActionPhase::Canceled);
    return;
  }
  Fire(InputActionPhase::Performed);
  if (_enabled) _phase = InputActionPhase::Waiting;
}

void InputAction::Update(const InputSystem& system, int frame) {
  if (!_enabled) return;
  Resolve();
  // The frame is stored with the flags so that ThisFrame can tell fresh ones from leftovers.
  _frame = frame;
  _pressedFlag = _releasedFlag = _performedFlag = false;

  bool anyDown = false;
  bool changed = false;
  Vec2 changedValue(0.0f);
  // Starting below zero lets the first control win even at magnitude 0, and the strict comparison
  // keeps the earlier binding on a tie.
  float best = -1.0f;
  Vec2 bestValue(0.0f);
  for (Resolved& r : _resolved) {
    const ControlReading reading = Evaluate(r, system);
    if (!reading.isVector) anyDown = anyDown || reading.downThisFrame;
    if (reading.magnitude > best) {
      best = reading.magnitude;
      bestValue = reading.value;
    }
    if (reading.value != r.last) {
      changed = true;
      changedValue = reading.value;
      r.last = reading.value;
    }
  }
  // Pass-through follows whichever control changed last; the others take the strongest control.
  const Vec2 value = _type == InputActionType::PassThrough ? (changed ? changedValue : _value) : bestValue;
  const bool valueChanged = value != _value;
  // Stored before any event is raised, so listeners that read the action get this frame's value.
  _value = value;
  const float actuation = _vector ? glm::length(value) : std::fabs(value.x);
  const bool nowPressed = actuation >= _pressPoint;
  // A control that went down and up within one frame still counts as a press and a release.
  const bool quick = !_held && !nowPressed && anyDown;
  // Both flags compare with the previous frame's held state, so they must be set before it is
  // overwritten. A quick tap sets both and runs OnPress and then OnRelease in this one update.
  _pressedFlag = (!_held && nowPressed) || quick;
  _releasedFlag = (_held && !nowPressed) || quick;
  _held = nowPressed;
  const bool wasActuated = _actuated;
  _actuated = actuation > 0.0f;

  if (_type == InputActionType::PassThrough) {
    // A return to zero is a change too, so a pass-through action reports a release as performed
    // and not as canceled.
    if (changed) Fire(InputActionPhase::Performed);
    return;
  }
  if (UsesPress()) {
    if (_pressedFlag) OnPress();
    if (_releasedFlag && _enabled) OnRelease();
    return;
  }
  // Without a press, values of 0, 0.4, 0.7, 0.7 and 0 over five frames raise nothing, then started
  // and performed, then performed, then nothing, then canceled.
  if (!wasActuated && _actuated) {
    Fire(InputActionPhase::Started);
    if (_enabled) Fire(InputActionPhase::Performed);
  } else if (_actuated && valueChanged) {
    Fire(InputActionPhase::Performed);
  } else if (wasActuated && !_actuated) {
    Fire(InputActionPhase::Canceled);
  }
}

bool InputAction::IsVectorValued() const {
  // The vector flag is a result of resolving, so it would be out of date after a binding change
  // without this call.
  Resolve();
  return _vector;
}

float InputAction::ReadFloat() const {
  // The type is checked before the enabled state, so reading with the wrong type throws on a
  // disabled action too.
  if (IsVectorValued()) {
    throw std::invalid_argument(
        fmt::format("action '{}' gives a Vector2; read it with ReadValue<Vec2>() instead of float", FullName()));
  }
  return _enabled ? _value.x : 0.0f;
}

Vec2 InputAction::ReadVector() const {
  if (!IsVectorValued()) {
    throw std::invalid_argument(
        fmt::format("action '{}' gives a float; read it with ReadValue<float>() instead of Vec2", FullName()));
  }
  return _enabled ? _value : Vec2(0.0f);
}

// Flags are cleared only by the next Update, so they could outlive their frame; they count only
// while the system's update frame equals the one stored with them.
bool InputAction::ThisFrame(bool flag) const {
  if (!flag || !_enabled || !World::HasCurrent()) return false;
  const InputSystem* system = World::Current().FindSystem<InputSystem>();
  return system != nullptr && system->UpdateFrame() == _frame;
}

bool InputAction::IsPressed() const { return _enabled && _held; }
bool InputAction::WasPressedThisFrame() const { return ThisFrame(_pressedFlag); }
bool InputAction::WasReleasedThisFrame() const { return ThisFrame(_releasedFlag); }
bool InputAction::WasPerformedThisFrame() const { return ThisFrame(_performedFlag); }

}  // namespace engine
