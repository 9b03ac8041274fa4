// InputAction: a named input of an action map (a button, a value, a pass-through) bound to
// device controls; updated by the InputSystem each frame while enabled, it raises started,
// performed and canceled and answers pressed/released-this-frame queries.
// Depends on engine/core Event, InputBinding and InputControl. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/InputBinding.h"
#include "engine/input/InputControl.h"
#include "engine/math/Glm.h"

namespace engine {

class InputActionMap;
class InputSystem;

enum class InputActionType { Value = 0, Button = 1, PassThrough = 2 };
enum class InputActionPhase { Disabled = 0, Waiting = 1, Started = 2, Performed = 3, Canceled = 4 };

// What the "Press" interaction reports: 0 = on press (canceled on release), 1 = on release,
// 2 = on press and again on release.
enum class PressBehavior { PressOnly = 0, ReleaseOnly = 1, PressAndRelease = 2 };

class InputAction {
 public:
  // What a listener receives: the action and the phase being reported.
  struct CallbackContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;

    [[nodiscard]] bool started() const { return phase == InputActionPhase::Started; }
    [[nodiscard]] bool performed() const { return phase == InputActionPhase::Performed; }
    [[nodiscard]] bool canceled() const { return phase == InputActionPhase::Canceled; }
    // The action's value now (see InputAction::ReadValue).
    template <class T>
    [[nodiscard]] T ReadValue() const {
      return action->ReadValue<T>();
    }
  };

  // Button and value actions: press point above which a control counts as pressed.
  static constexpr float kDefaultPressPoint = 0.5f;

  InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type);
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  [[nodiscard]] const std::string& name() const { return _name; }
  [[nodiscard]] const std::string& id() const { return _id; }
  [[nodiscard]] InputActionType type() const { return _type; }
  // "Map/Action".
  [[nodiscard]] std::string FullName() const;
  [[nodiscard]] InputActionMap& actionMap() const { return *_map; }
  // The bindings of this action in its map, in file order (composite parts included).
  [[nodiscard]] std::vector<const InputBinding*> bindings() const;

  // Designer-set properties read from the file.
  [[nodiscard]] const std::string& expectedControlType() const { return _expectedControlType; }
  void SetExpectedControlType(std::string v) { _expectedControlType = std::move(v); }
  [[nodiscard]] const std::string& interactions() const { return _interactions; }
  // Only "Press" (with an optional behavior and pressPoint) is supported; anything else is
  // an invalid-argument error naming it.
  void SetInteractions(std::string v);
  [[nodiscard]] const std::string& processors() const { return _processors; }
  void SetProcessors(std::string v) { _processors = std::move(v); }
  // When true, a control already actuated when the action is enabled triggers it at the next
  // update; otherwise only changes after enabling count.
  [[nodiscard]] bool initialStateCheck() const { return _initialStateCheck; }
  void SetInitialStateCheck(bool v) { _initialStateCheck = v; }

  // Enabling takes part in the map's update; disabling an action in progress cancels it.
  void Enable();
  void Disable();
  [[nodiscard]] bool enabled() const { return _enabled; }
  [[nodiscard]] InputActionPhase phase() const { return _phase; }

  // Raised from the input system's update, in this order within a frame.
  Event<CallbackContext&> started;
  Event<CallbackContext&> performed;
  Event<CallbackContext&> canceled;

  // The current value: float (a button's 0/1 or an axis), Vec2 (positions, deltas, 2D
  // composites) or bool (pressed). Reading a vector action as float or the reverse is an
  // invalid-argument error naming the action. A disabled action reads zero.
  template <class T>
  [[nodiscard]] T ReadValue() const {
    if constexpr (std::is_same_v<T, bool>) {
      return IsPressed();
    } else if constexpr (std::is_same_v<T, float>) {
      return ReadFloat();
    } else if constexpr (std::is_same_v<T, Vec2>) {
      return ReadVector();
    } else {
      static_assert(std::is_same_v<T, bool>, "ReadValue supports float, Vec2 and bool");
    }
  }
  // True for actions whose controls give 2D vectors.
  [[nodiscard]] bool IsVectorValued() const;
  // Actuation above the press point now / crossing it during this frame (also a press and
  // release within one frame). These follow the controls, whatever the interactions.
  [[nodiscard]] bool IsPressed() const;
  [[nodiscard]] bool WasPressedThisFrame() const;
  [[nodiscard]] bool WasReleasedThisFrame() const;
  // True when performed was raised during this frame's update.
  [[nodiscard]] bool WasPerformedThisFrame() const;

 private:
  friend class InputActionMap;

  // A binding (or composite) turned into readable controls.
  struct Resolved {
    enum class Kind { Single, Vector2, Axis } kind = Kind::Single;
    InputControl control;                                     // Single
    std::vector<std::pair<std::string, InputControl>> parts;  // composites: (part name, control)
    int mode = 0;                                             // Vector2: 0 normalised digital, 1 digital, 2 analog
    Vec2 last{0.0f, 0.0f};
  };

  void Update(const InputSystem& system, int frame);
  void MarkDirty() { _dirty = true; }
  void Resolve() const;
  [[nodiscard]] ControlReading Evaluate(const Resolved& r, const InputSystem& system) const;
  void Fire(InputActionPhase phase);
  void OnPress();
  void OnRelease();
  void Baseline();
  [[nodiscard]] float ReadFloat() const;
  [[nodiscard]] Vec2 ReadVector() const;
  [[nodiscard]] bool ThisFrame(bool flag) const;
  [[nodiscard]] bool UsesPress() const { return _type == InputActionType::Button || _hasPress; }

  InputActionMap* _map;
  std::string _name;
  std::string _id;
  InputActionType _type;
  std::string _expectedControlType;
  std::string _interactions;
  std::string _processors;
  bool _initialStateCheck = false;
  bool _hasPress = false;
  PressBehavior _pressBehavior = PressBehavior::PressOnly;
  float _pressPoint = kDefaultPressPoint;

  bool _enabled = false;
  InputActionPhase _phase = InputActionPhase::Disabled;
  mutable bool _dirty = true;
  mutable std::vector<Resolved> _resolved;
  mutable bool _vector = false;
  Vec2 _value{0.0f, 0.0f};
  bool _held = false;
  bool _actuated = false;
  int _frame = -1;  // input-system frame of the last update
  bool _pressedFlag = false;
  bool _releasedFlag = false;
  bool _performedFlag = false;
};

}  // namespace engine
