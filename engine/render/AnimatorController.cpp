// AnimatorController: graph building with the checks that turn content mistakes into
// errors at build time rather than silent no-ops at play time. Depends on fmt. Main thread only.
#include "engine/render/AnimatorController.h"

#include <fmt/format.h>

#include <stdexcept>

namespace engine {

// Builds the graph by appending to three vectors, and each append is checked first, so a call
// rejected with std::invalid_argument stores nothing. Order matters: parameters and states must be
// added before a transition that names them, because AddTransition looks the names up at once.
// Lookups are linear scans that return pointers into the vectors, so adding another parameter or
// state may reallocate and leave earlier pointers dangling.
void AnimatorController::AddParameter(AnimatorParameter parameter) {
  if (parameter.name.empty() || FindParameter(parameter.name) != nullptr) {
    throw std::invalid_argument(
        fmt::format("controller '{}': parameter name '{}' is empty or already used; pick a "
                    "unique name",
                    _name, parameter.name));
  }
  _parameters.push_back(std::move(parameter));
}

void AnimatorController::AddFloat(std::string name, float defaultValue) {
  // The braces fill AnimatorParameter by position (name, type, float, int, bool), so reordering
  // its fields would misplace the defaults.
  AddParameter({std::move(name), AnimatorParameterType::Float, defaultValue, 0, false});
}
void AnimatorController::AddInt(std::string name, int defaultValue) {
  AddParameter({std::move(name), AnimatorParameterType::Int, 0, defaultValue, false});
}
void AnimatorController::AddBool(std::string name, bool defaultValue) {
  AddParameter({std::move(name), AnimatorParameterType::Bool, 0, 0, defaultValue});
}
void AnimatorController::AddTrigger(std::string name) {
  AddParameter({std::move(name), AnimatorParameterType::Trigger, 0, 0, false});
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
  for (const auto& p : _parameters)
    if (p.name == name) return &p;
  return nullptr;
}

void AnimatorController::AddState(AnimatorState state) {
  if (state.name.empty() || FindState(state.name) != nullptr) {
    throw std::invalid_argument(fmt::format(
        "controller '{}': state name '{}' is empty or already used; pick a unique name", _name, state.name));
  }
  // Must run before the push_back, which moves the name out of state. Keeping the name rather than
  // a pointer lets the default survive growth of _states.
  if (_states.empty()) _defaultState = state.name;
  _states.push_back(std::move(state));
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  for (const auto& s : _states)
    if (s.name == name) return &s;
  return nullptr;
}

void AnimatorController::SetDefaultState(std::string_view name) {
  if (FindState(name) == nullptr) {
    throw std::invalid_argument(
        fmt::format("controller '{}': no state '{}' to make the default; add it first", _name, name));
  }
  _defaultState = std::string(name);
}

// Searches again on each call, and gives null while no state has been added.
const AnimatorState* AnimatorController::DefaultState() const { return FindState(_defaultState); }

void AnimatorController::CheckCondition(const AnimatorCondition& c) const {
  const AnimatorParameter* p = FindParameter(c.parameter);
  if (p == nullptr) {
    throw std::invalid_argument(fmt::format(
        "controller '{}': a condition names parameter '{}', which is not declared; add it first", _name, c.parameter));
  }
  using M = AnimatorConditionMode;
  using T = AnimatorParameterType;
  // Stays false for a type without a case below, which is then rejected.
  bool fits = false;
  switch (p->type) {
    case T::Bool:
    case T::Trigger:
      fits = c.mode == M::If || c.mode == M::IfNot;
      break;
    case T::Float:
      fits = c.mode == M::Greater || c.mode == M::Less;
      break;
    case T::Int:
      // Accepts whatever is not If or IfNot, so a mode newly added to the enum would pass for
      // ints.
      fits = c.mode != M::If && c.mode != M::IfNot;
      break;
  }
  if (!fits) {
    throw std::invalid_argument(
        fmt::format("controller '{}': parameter '{}' cannot be tested that way; bools and "
                    "triggers take If/IfNot, floats Greater/Less, ints Greater/Less/Equals/"
                    "NotEquals",
                    _name, c.parameter));
  }
}

void AnimatorController::AddTransition(AnimatorTransition t) {
  // An empty source means any state and skips the lookup; the target has no such wildcard.
  if (!t.from.empty() && FindState(t.from) == nullptr) {
    throw std::invalid_argument(fmt::format("controller '{}': transition from unknown state '{}'", _name, t.from));
  }
  if (FindState(t.to) == nullptr) {
    throw std::invalid_argument(fmt::format("controller '{}': transition to unknown state '{}'", _name, t.to));
  }
  // Tests whether an exit time is present, not its value, so an exit time of 0 is accepted.
  if (t.conditions.empty() && !t.exitTime) {
    throw std::invalid_argument(
        fmt::format("controller '{}': the transition '{}' -> '{}' has neither conditions nor an "
                    "exit time and would fire every frame; give it one",
                    _name, t.from.empty() ? "(any)" : t.from, t.to));
  }
  // Runs ahead of the push_back, so one bad condition keeps the whole transition out.
  for (const auto& c : t.conditions) CheckCondition(c);
  _transitions.push_back(std::move(t));
}

}  // namespace engine
