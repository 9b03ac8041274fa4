// FrameHooks: the per-frame hooks the world walks (FixedUpdate, Update, LateUpdate), which of
// them a component type overrides (read from its static type when it is added, so that each
// walk visits only the components with work in it), and the runners that call them. The
// world calls the runners on the main thread; the type queries are compile time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

enum class FrameHooks : uint8_t { None = 0, FixedUpdate = 1, Update = 2, LateUpdate = 4, All = 7 };

constexpr FrameHooks operator|(FrameHooks a, FrameHooks b) {
  return static_cast<FrameHooks>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
// One component's place in a walk: emptied (component and run null) when it leaves.
struct FrameHookEntry;
// Calls the hook of list[i] and of the entries after it (below `count`) that share this
// runner, skipping those not yet started; returns the index after the last one it took.
using FrameHookRun = size_t (*)(std::vector<FrameHookEntry>& list, size_t i, size_t count);
struct FrameHookEntry {
  Component* component = nullptr;
  FrameHookRun run = nullptr;
  bool started = false;
};
// A type's runner for each walked hook, in FrameHooks bit order; null where it has no work.
using FrameHookRunners = std::array<FrameHookRun, 3>;

namespace detail {
// The type of &T::Update names the class of the nearest declaration of Update, so it is
// Component's own exactly when nothing from Component down to T overrides it (comparing the
// pointers' values instead is unspecified for virtual members). A name whose address cannot
// be taken here (overloaded, private, ambiguous) counts as overridden: walking a component
// whose hook does nothing costs a call, skipping one that does loses its work.
enum class Override { None, Named, Hidden };
template <class T, class Base>
constexpr Override FixedUpdateOverride() {
  if constexpr (requires { &T::FixedUpdate; })
    return std::is_same_v<decltype(&T::FixedUpdate), decltype(&Base::FixedUpdate)> ? Override::None : Override::Named;
  else
    return Override::Hidden;
}
template <class T, class Base>
constexpr Override UpdateOverride() {
  if constexpr (requires { &T::Update; })
    return std::is_same_v<decltype(&T::Update), decltype(&Base::Update)> ? Override::None : Override::Named;
  else
    return Override::Hidden;
}
template <class T, class Base>
constexpr Override LateUpdateOverride() {
  if constexpr (requires { &T::LateUpdate; })
    return std::is_same_v<decltype(&T::LateUpdate), decltype(&Base::LateUpdate)> ? Override::None : Override::Named;
  else
    return Override::Hidden;
}

// Logs the exception in flight from a hook; the walk goes on.
void ReportHookFailure();

// Runners through the virtual hooks, for any component.
size_t RunAnyFixedUpdates(std::vector<FrameHookEntry>& list, size_t i, size_t count);
size_t RunAnyUpdates(std::vector<FrameHookEntry>& list, size_t i, size_t count);
size_t RunAnyLateUpdates(std::vector<FrameHookEntry>& list, size_t i, size_t count);

// The runner of one type: the component was made as exactly T, so its hook is T's (or the one
// T inherits), called directly and without a lookup for a run of T's in a row.
template <class T, size_t Hook>
size_t RunDirect(std::vector<FrameHookEntry>& list, size_t i, size_t count) {
  for (; i < count; ++i) {
    const FrameHookEntry entry = list[i];
    if (entry.run != &RunDirect<T, Hook>) break;
    if (!entry.started) continue;
    T& component = *static_cast<T*>(entry.component);
    try {
      if constexpr (Hook == 0)
        component.T::FixedUpdate();
      else if constexpr (Hook == 1)
        component.T::Update();
      else
        component.T::LateUpdate();
    } catch (...) {
      ReportHookFailure();
    }
  }
  return i;
}

// Chosen at compile time, so that only a type whose hook can be named gets a direct runner.
template <class T, size_t Hook, Override How>
constexpr FrameHookRun RunnerFor(FrameHookRun any) {
  if constexpr (How == Override::None)
    return nullptr;
  else if constexpr (How == Override::Hidden)
    return any;
  else
    return &RunDirect<T, Hook>;
}
}  // namespace detail

// The walked hooks that T, or a class between Component and T, overrides. (Base is always
// Component; a parameter only so that this header needs Component declared, not defined.)
template <class T, class Base = Component>
constexpr FrameHooks FrameHooksOf() {
  static_assert(std::is_base_of_v<Base, T>, "FrameHooksOf needs a Component type");
  using detail::Override;
  FrameHooks hooks = FrameHooks::None;
  if (detail::FixedUpdateOverride<T, Base>() != Override::None) hooks = hooks | FrameHooks::FixedUpdate;
  if (detail::UpdateOverride<T, Base>() != Override::None) hooks = hooks | FrameHooks::Update;
  if (detail::LateUpdateOverride<T, Base>() != Override::None) hooks = hooks | FrameHooks::LateUpdate;
  return hooks;
}

// The runners of a component made as exactly T.
template <class T, class Base = Component>
inline constexpr FrameHookRunners kFrameHookRunnersOf = {
    detail::RunnerFor<T, 0, detail::FixedUpdateOverride<T, Base>()>(&detail::RunAnyFixedUpdates),
    detail::RunnerFor<T, 1, detail::UpdateOverride<T, Base>()>(&detail::RunAnyUpdates),
    detail::RunnerFor<T, 2, detail::LateUpdateOverride<T, Base>()>(&detail::RunAnyLateUpdates),
};
// The runners of a component whose type was not known when it was added: every hook, virtually.
extern const FrameHookRunners kAnyFrameHookRunners;

}  // namespace engine
