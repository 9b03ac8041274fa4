// Animator: plays an AnimatorController on its object — named parameters, the current state
// and its time, transitions, curves applied to child transforms by path, and clip events
// sent as messages to the object. Advanced by the AnimatorSystem each frame while enabled on
// an active object; switching it off (or deactivating the object) starts it over at the
// default state with default parameters next time, unless keepStateOnDisable is set.
// Depends on AnimatorController, engine/core Behaviour, Transform, Log. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/AnimatorController.h"

namespace engine {

class Transform;

class Animator : public Behaviour {
 public:
  [[nodiscard]] const std::shared_ptr<AnimatorController>& controller() const { return _controller; }
  // Sets the graph and starts over at its default state with default parameters.
  void SetController(std::shared_ptr<AnimatorController> controller);

  // Parameters by name. An unknown name, or one of another type, logs a warning and changes
  // nothing (getters then return 0 / false).
  void SetFloat(std::string_view name, float value);
  [[nodiscard]] float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  [[nodiscard]] int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  [[nodiscard]] bool GetBool(std::string_view name) const;
  // A trigger stays set until a transition that tests it fires (which clears it) or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  [[nodiscard]] bool GetTrigger(std::string_view name) const;
  [[nodiscard]] bool HasParameter(std::string_view name) const { return _params.contains(name); }

  // Playback rate multiplier for every state.
  [[nodiscard]] float speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }
  // Keep state, time and parameters across disable / enable.
  [[nodiscard]] bool keepStateOnDisable() const { return _keepStateOnDisable; }
  void SetKeepStateOnDisable(bool keep) { _keepStateOnDisable = keep; }

  // Switches to the state at once, at the normalized time; an unknown state logs a warning.
  void Play(std::string_view stateName, float normalizedTime = 0);
  // Name of the current state (empty without a controller).
  [[nodiscard]] const std::string& GetCurrentStateName() const;
  [[nodiscard]] bool IsInState(std::string_view name) const { return _state != nullptr && _state->name == name; }
  // Seconds in the state divided by its clip length (beyond 1 after the first play-through;
  // 0 for a state without a clip).
  [[nodiscard]] float NormalizedTime() const;
  // Back to the default state at time 0 with default parameters.
  void Rebind();

  // Advances by `seconds` of game time times speed(): a transition first, then the state's
  // time, its pose and the events the playhead passed. The AnimatorSystem calls it.
  void Advance(float seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    AnimatorParameterType type;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  [[nodiscard]] Value* FindTyped(std::string_view name, AnimatorParameterType type, const char* what);
  [[nodiscard]] const Value* FindTyped(std::string_view name, AnimatorParameterType type, const char* what) const;
  void EnterState(const AnimatorState* state, float normalizedTime);
  [[nodiscard]] bool ConditionHolds(const AnimatorCondition& c) const;
  [[nodiscard]] bool TryTransition();
  [[nodiscard]] bool Loops() const;
  void ApplyPose();
  void FireEvents(double from, double to, bool includeFrom);
  [[nodiscard]] Transform* Bound(size_t binding);

  std::shared_ptr<AnimatorController> _controller;
  std::map<std::string, Value, std::less<>> _params;
  const AnimatorState* _state = nullptr;
  double _stateTime = 0;
  bool _fresh = true;        // the state's time 0 has not been passed yet, so events at 0 are ahead
  unsigned _generation = 0;  // grows on every state entry, so an event handler's Play is noticed
  float _speed = 1;
  bool _keepStateOnDisable = false;
  const AnimationClip* _boundClip = nullptr;
  std::vector<Ref<Transform>> _bound;
};

}  // namespace engine
