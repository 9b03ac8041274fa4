// FrameHooks: the per-frame hooks the world walks (FixedUpdate, Update, LateUpdate) as a set,
// and FrameHooksOf<T>, the ones a component type overrides, read from its static type when it
// is added, so that each walk visits only the components with work in it. Any thread.
#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

enum class FrameHooks : uint8_t { None = 0, FixedUpdate = 1, Update = 2, LateUpdate = 4, All = 7 };

constexpr FrameHooks operator|(FrameHooks a, FrameHooks b) {
  return static_cast<FrameHooks>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
// True when `set` holds every hook of `hooks`.
constexpr bool HasHooks(FrameHooks set, FrameHooks hooks) {
  return (static_cast<uint8_t>(set) & static_cast<uint8_t>(hooks)) == static_cast<uint8_t>(hooks);
}

namespace detail {
// The type of &T::Update names the class of the nearest declaration of Update, so it is
// Component's own exactly when nothing from Component down to T overrides it (comparing the
// pointers' values instead is unspecified for virtual members). A name whose address cannot
// be taken here (overloaded, private, ambiguous) counts as overridden: walking a component
// whose hook does nothing costs a call, skipping one that does loses its work.
template <class T, class Base>
constexpr bool OverridesFixedUpdate() {
  if constexpr (requires { &T::FixedUpdate; })
    return !std::is_same_v<decltype(&T::FixedUpdate), decltype(&Base::FixedUpdate)>;
  else
    return true;
}
template <class T, class Base>
constexpr bool OverridesUpdate() {
  if constexpr (requires { &T::Update; })
    return !std::is_same_v<decltype(&T::Update), decltype(&Base::Update)>;
  else
    return true;
}
template <class T, class Base>
constexpr bool OverridesLateUpdate() {
  if constexpr (requires { &T::LateUpdate; })
    return !std::is_same_v<decltype(&T::LateUpdate), decltype(&Base::LateUpdate)>;
  else
    return true;
}
}  // namespace detail

// The walked hooks that T, or a class between Component and T, overrides. (Base is always
// Component; a parameter only so that this header needs Component declared, not defined.)
template <class T, class Base = Component>
constexpr FrameHooks FrameHooksOf() {
  static_assert(std::is_base_of_v<Base, T>, "FrameHooksOf needs a Component type");
  FrameHooks hooks = FrameHooks::None;
  if (detail::OverridesFixedUpdate<T, Base>()) hooks = hooks | FrameHooks::FixedUpdate;
  if (detail::OverridesUpdate<T, Base>()) hooks = hooks | FrameHooks::Update;
  if (detail::OverridesLateUpdate<T, Base>()) hooks = hooks | FrameHooks::LateUpdate;
  return hooks;
}

}  // namespace engine
