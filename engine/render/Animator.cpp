// Animator: parameters, the transition check, pose sampling by path and event firing with
// exactly-once semantics per play-through. Depends on AnimatorController, AnimatorSystem,
// engine/core Transform, GameObject, World, Log. Main thread only.
#include "engine/render/Animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/AnimatorSystem.h"

namespace engine {
namespace {

// Plays a controller's states on a transform hierarchy: each Advance takes at most one transition,
// moves the state's clock, writes the sampled pose and then sends the events the clock passed. The
// clock counts seconds and is never wrapped; looping is applied where the pose is sampled and
// where events are placed in time. States are entered through EnterState, which sets the clock and
// raises a generation number, by which event firing notices that a handler switched state.
// Parameter values are this animator's own copies, reset from the controller on each rebind.
const std::string kNoState;

// A frame that spans more play-throughs than this fires each event at most this often: a
// clip of near-zero length must not stall the frame.
constexpr int64_t kMaxLoopsPerFrame = 1000;

const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

}  // namespace

// The rebind has to follow at once: _state is a raw pointer obtained from the former controller,
// which this assignment may have released.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  _controller = std::move(controller);
  Rebind();
}

void Animator::Rebind() {
  _params.clear();
  _state = nullptr;
  // Forgetting the clip makes Bound() look up every path again, even if the same clip plays next.
  _boundClip = nullptr;
  _bound.clear();
  if (!_controller) return;
  for (const auto& p : _controller->Parameters()) {
    Value v{p.type};
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    // A trigger starts unset whatever default the controller declares.
    v.b = p.type == AnimatorParameterType::Trigger ? false : p.defaultBool;
    _params.emplace(p.name, v);
  }
  EnterState(_controller->DefaultState(), 0);
}

void Animator::OnEnable() {
  World::Current().System<AnimatorSystem>().Register(*this);
  // Unless the state is to be kept, enabling starts over: default parameter values and the default
  // state from its beginning.
  if (!_keepStateOnDisable) Rebind();
}

void Animator::OnDisable() {
  if (auto* s = World::Current().FindSystem<AnimatorSystem>()) s->Unregister(*this);
}

// ---- parameters ----

Animator::Value* Animator::FindTyped(std::string_view name, AnimatorParameterType type, const char* what) {
  // Casting const away is legal here because this overload runs on a non-const Animator.
  return const_cast<Value*>(std::as_const(*this).FindTyped(name, type, what));
}

// A missing name or another type logs a warning and gives null, which setters turn into no change
// and getters into 0 or false. The type must match exactly: SetBool on a trigger is refused
// although both are stored in b.
const Animator::Value* Animator::FindTyped(std::string_view name, AnimatorParameterType type, const char* what) const {
  auto it = _params.find(name);
  if (it == _params.end()) {
    Log::Warning(
        fmt::format("Animator on '{}': {} of parameter '{}', which does not exist; declare it in the "
                    "controller",
                    gameObject().Name(), what, name));
    return nullptr;
  }
  if (it->second.type != type) {
    Log::Warning(fmt::format("Animator on '{}': {} of parameter '{}', which is a {} parameter, not a {}",
                             gameObject().Name(), what, name, TypeName(it->second.type), TypeName(type)));
    return nullptr;
  }
  return &it->second;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = FindTyped(name, AnimatorParameterType::Float, "SetFloat")) v->f = value;
}
float Animator::GetFloat(std::string_view name) const {
  const Value* v = FindTyped(name, AnimatorParameterType::Float, "GetFloat");
  return v != nullptr ? v->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Value* v = FindTyped(name, AnimatorParameterType::Int, "SetInteger")) v->i = value;
}
int Animator::GetInteger(std::string_view name) const {
  const Value* v = FindTyped(name, AnimatorParameterType::Int, "GetInteger");
  return v != nullptr ? v->i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Value* v = FindTyped(name, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}
bool Animator::GetBool(std::string_view name) const {
  const Value* v = FindTyped(name, AnimatorParameterType::Bool, "GetBool");
  return v != nullptr && v->b;
}
// The flag stays up until a transition with a condition on it is taken, ResetTrigger lowers it or
// a rebind resets it.
void Animator::SetTrigger(std::string_view name) {
  if (Value* v = FindTyped(name, AnimatorParameterType::Trigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = FindTyped(name, AnimatorParameterType::Trigger, "ResetTrigger")) v->b = false;
}
bool Animator::GetTrigger(std::string_view name) const {
  const Value* v = FindTyped(name, AnimatorParameterType::Trigger, "GetTrigger");
  return v != nullptr && v->b;
}

// ---- states ----

void Animator::Play(std::string_view stateName, float normalizedTime) {
  const AnimatorState* s = _controller ? _controller->FindState(stateName) : nullptr;
  if (s == nullptr) {
    Log::Warning(
        fmt::format("Animator on '{}': Play('{}') names no state of the controller", gameObject().Name(), stateName));
    return;
  }
  // Naming the current state restarts it, as nothing here compares the two.
  EnterState(s, normalizedTime);
}

void Animator::EnterState(const AnimatorState* state, float normalizedTime) {
  _state = state;
  const float length = state != nullptr && state->clip ? state->clip->Length() : 0.0f;
  // Converts to seconds: 0.5 in a 4 s clip starts at 2.0. Without a clip the clock starts at 0.
  _stateTime = static_cast<double>(normalizedTime) * length;
  // Lets the next Advance fire events lying exactly at the start time, which otherwise count as
  // already passed.
  _fresh = true;
  // Raised even when the same state is entered again, so FireEvents can tell a restart from
  // undisturbed playback.
  ++_generation;
}

// The result is a reference, so the stateless case needs a string that outlives the call.
const std::string& Animator::GetCurrentStateName() const { return _state != nullptr ? _state->name : kNoState; }

// Goes past 1 as play-throughs add up: 5 s into a 2 s clip gives 2.5, so an exit time of 2 waits
// for two full rounds.
float Animator::NormalizedTime() const {
  const float length = _state != nullptr && _state->clip ? _state->clip->Length() : 0.0f;
  return length > 0 ? static_cast<float>(_stateTime / length) : 0.0f;
}

bool Animator::Loops() const {
  if (_state == nullptr || !_state->clip) return false;
  return _state->loop.value_or(_state->clip->IsLooping());
}

bool Animator::ConditionHolds(const AnimatorCondition& c) const {
  auto it = _params.find(c.parameter);
  // An undeclared parameter fails its condition silently, which blocks the transition.
  if (it == _params.end()) return false;
  const Value& v = it->second;
  const float x = v.type == AnimatorParameterType::Float ? v.f : static_cast<float>(v.i);
  switch (c.mode) {
    case AnimatorConditionMode::If:
      return v.b;
    case AnimatorConditionMode::IfNot:
      return !v.b;
    case AnimatorConditionMode::Greater:
      return x > c.threshold;
    case AnimatorConditionMode::Less:
      return x < c.threshold;
    case AnimatorConditionMode::Equals:
      // Rounds the threshold instead of truncating it, so 2.9999 compares as 3.
      return v.i == static_cast<int>(std::lround(c.threshold));
    case AnimatorConditionMode::NotEquals:
      return v.i != static_cast<int>(std::lround(c.threshold));
  }
  return false;
}

// Needs a controller and a current state, which Advance checks first. Within each pass the first
// match in list order wins.
bool Animator::TryTransition() {
  const auto& all = _controller->Transitions();
  // Any-state transitions take precedence over the current state's own.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& t : all) {
      const bool anyState = t.from.empty();
      if (anyState != (pass == 0)) continue;
      if (!anyState && t.from != _state->name) continue;
      // Otherwise an any-state transition whose conditions keep holding would restart its own
      // target on every Advance.
      if (anyState && !t.canTransitionToSelf && t.to == _state->name) continue;
      if (t.exitTime && NormalizedTime() < *t.exitTime) continue;
      // An empty condition list holds, so a transition with just an exit time is taken once that
      // time is reached.
      if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](const auto& c) { return ConditionHolds(c); }))
        continue;
      // Triggers are used up only now that the transition is certain; one whose companion
      // conditions failed stays set for a later check.
      for (const auto& c : t.conditions) {
        auto it = _params.find(c.parameter);
        if (it != _params.end() && it->second.type == AnimatorParameterType::Trigger) it->second.b = false;
      }
      EnterState(_controller->FindState(t.to), 0);
      return true;
    }
  }
  return false;
}

// ---- playback ----

void Animator::Advance(float seconds) {
  if (!_controller) return;
  if (_state == nullptr) EnterState(_controller->DefaultState(), 0);
  if (_state == nullptr) return;
  (void)TryTransition();
  // Clamped at 0, so negative speeds hold the clock still and FireEvents can rely on its range
  // never running backwards.
  const double delta = std::max(0.0, static_cast<double>(seconds) * _speed * _state->speed);
  // Read after the transition check, so a state entered just now begins at its own start time and
  // still gets the whole delta.
  const double from = _stateTime;
  const bool includeFrom = _fresh;
  _stateTime += delta;
  // Cleared before any handler runs: a Play() from a handler sets it again, and that must last
  // until the next Advance.
  _fresh = false;
  // The pose goes first so that event handlers see the transforms of this moment.
  ApplyPose();
  FireEvents(from, _stateTime, includeFrom);
}

Transform* Animator::Bound(size_t binding) {
  const auto& curves = _state->clip->Curves();
  // The cache is indexed by curve position and so belongs to one clip; another clip empties and
  // resizes it.
  if (_boundClip != _state->clip.get()) {
    _boundClip = _state->clip.get();
    _bound.assign(curves.size(), Ref<Transform>());
  }
  // A live reference is reused without checking its path, so a child renamed or moved meanwhile
  // stays driven.
  Ref<Transform>& ref = _bound[binding];
  if (!ref) {
    // Looked up again while missing, so children added after the clip started are found.
    const std::string& path = curves[binding].path;
    ref = path.empty() ? Ref<Transform>(&transform()) : Ref<Transform>(transform().Find(path));
  }
  return ref.Get();
}

void Animator::ApplyPose() {
  if (!_state->clip || _state->clip->Curves().empty()) return;
  const AnimationClip& clip = *_state->clip;
  const double length = clip.Length();
  // With a 2 s clip and the clock at 5.5, looping samples at 1.5, while a clip that doesn't loop
  // holds its end at 2.
  const float t =
      static_cast<float>(length <= 0 ? 0.0 : (Loops() ? std::fmod(_stateTime, length) : std::min(_stateTime, length)));

  // Channels are gathered per transform and written once, so the three Euler angles of one
  // transform never round-trip through a quaternion between each other.
  struct Pose {
    Transform* target;
    glm::vec3 values[3];
    bool touched[3][3] = {};
  };
  std::vector<Pose> poses;
  const auto& curves = clip.Curves();
  for (size_t i = 0; i < curves.size(); ++i) {
    Transform* target = Bound(i);
    if (target == nullptr) continue;
    auto it = std::find_if(poses.begin(), poses.end(), [&](const Pose& p) { return p.target == target; });
    if (it == poses.end()) {
      // Starting from the current values keeps channels without a curve: animating only
      // localPosition.y leaves x and z as they are.
      poses.push_back({target, {target->LocalPosition(), target->LocalEulerAngles(), target->LocalScale()}});
      it = poses.end() - 1;
    }
    // Relies on the enum's order, three axes each for position, angles and scale:
    // LocalEulerAnglesY is 4, giving group 1, axis 1. Reordering the enum would drive the wrong
    // values.
    const int p = static_cast<int>(curves[i].property);
    it->values[p / 3][p % 3] = curves[i].curve.Evaluate(t);
    it->touched[p / 3][p % 3] = true;
  }
  for (const Pose& p : poses) {
    // A group without curves is not written, so other code can go on moving it.
    auto any = [&](int group) { return p.touched[group][0] || p.touched[group][1] || p.touched[group][2]; };
    if (any(0)) p.target->SetLocalPosition(p.values[0]);
    if (any(1)) p.target->SetLocalEulerAngles(p.values[1]);
    if (any(2)) p.target->SetLocalScale(p.values[2]);
  }
}

void Animator::FireEvents(double from, double to, bool includeFrom) {
  if (!_state->clip || _state->clip->Events().empty()) return;
  const std::shared_ptr<AnimationClip> clip = _state->clip;  // a handler may switch states
  const double length = clip->Length();
  const bool loops = Loops() && length > 0;
  // The start is excluded and the end included, so an event exactly on the border of two frames
  // fires in the earlier one only.
  auto passed = [&](double at) { return (at > from || (includeFrom && at == from)) && at <= to; };

  std::vector<std::pair<double, const AnimationEvent*>> due;
  // Play-throughs the range touches: for a 2 s clip going from 3.5 to 6.2 these are 1 to 3, and an
  // event at 0.5 falls at 2.5, 4.5 and 6.5, of which only 4.5 is due.
  const int64_t firstLoop = loops ? static_cast<int64_t>(std::floor(from / length)) : 0;
  const int64_t lastLoop =
      loops ? std::min(static_cast<int64_t>(std::floor(to / length)), firstLoop + kMaxLoopsPerFrame) : 0;
  for (int64_t k = firstLoop; k <= lastLoop; ++k)
    for (const auto& e : clip->Events()) {
      const double at = static_cast<double>(k) * length + e.time;
      if (passed(at)) due.emplace_back(at, &e);
    }
  // Stable, so at equal times an event at the very end of one play-through still goes before one
  // at the start of the next.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  // Taken before the first message, as any handler may enter another state.
  const unsigned generation = _generation;
  for (const auto& [at, e] : due) {
    if (gameObject().SendMessage(e->functionName, e->arg) == 0) {
      Log::Warning(
          fmt::format("animation event '{}' of clip '{}' on '{}' reached no receiver; handle it in "
                      "OnMessage of a component on that object",
                      e->functionName, clip->Name(), gameObject().Name()));
    }
    // A handler that switched state, disabled the animator or deactivated the object ends
    // this frame's events: they belong to a playback that no longer runs.
    if (_generation != generation || !IsActiveAndEnabled()) return;
  }
}

}  // namespace engine
