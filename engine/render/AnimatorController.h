// AnimatorController: the state graph animators play — parameters with defaults, states
// (a clip each), a default state and transitions guarded by parameter conditions and exit
// times. Shared between animators through std::shared_ptr; built once by content code.
// Depends on AnimationClip. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

// If / IfNot test bools and triggers; Greater / Less floats and ints; Equals / NotEquals ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;  // may be null: the state only waits
  float speed = 1;
  std::optional<bool> loop;  // the clip's looping flag unless set
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  std::optional<float> exitTime;              // normalized time the source state must reach
  float duration = 0;                         // cross-fade seconds (the switch is immediate)
  bool canTransitionToSelf = false;           // any-state transitions only
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = "Controller") : _name(std::move(name)) {}
  [[nodiscard]] const std::string& Name() const { return _name; }

  // Declares parameters; a duplicate name is an invalid-argument error.
  void AddFloat(std::string name, float defaultValue = 0);
  void AddInt(std::string name, int defaultValue = 0);
  void AddBool(std::string name, bool defaultValue = false);
  void AddTrigger(std::string name);
  [[nodiscard]] const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
  [[nodiscard]] const AnimatorParameter* FindParameter(std::string_view name) const;

  // Adds a state; the first one becomes the default. A duplicate name is an invalid-argument error.
  void AddState(AnimatorState state);
  [[nodiscard]] const std::vector<AnimatorState>& States() const { return _states; }
  [[nodiscard]] const AnimatorState* FindState(std::string_view name) const;
  // The state animators start in; an unknown name is an invalid-argument error.
  void SetDefaultState(std::string_view name);
  [[nodiscard]] const AnimatorState* DefaultState() const;

  // Adds a transition (checked in the order added; any-state ones before the state's own).
  // Unknown states or parameters, a condition that does not suit its parameter's type, or a
  // transition with neither conditions nor an exit time are invalid-argument errors.
  void AddTransition(AnimatorTransition transition);
  [[nodiscard]] const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }

 private:
  void AddParameter(AnimatorParameter parameter);
  void CheckCondition(const AnimatorCondition& condition) const;

  std::string _name;
  std::vector<AnimatorParameter> _parameters;
  std::vector<AnimatorState> _states;
  std::vector<AnimatorTransition> _transitions;
  std::string _defaultState;
};

}  // namespace engine
