// SerialEvent<Args...>: the designer-bindable event — persistent listeners wired by content
// builders (optionally with a fixed argument) run before runtime listeners added by code.
// Depends on Event.h for listener forms and snapshot semantics. Main thread only.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Event.h"

namespace engine {

namespace detail {

// The single parameter of a member function, for binding a designer-set argument to it.
template <class M>
struct SoleParameter {};
template <class R, class C, class P>
struct SoleParameter<R (C::*)(P)> {
  using Type = P;
};
template <class R, class C, class P>
struct SoleParameter<R (C::*)(P) const> {
  using Type = P;
};
template <class R, class C, class P>
struct SoleParameter<R (C::*)(P) noexcept> {
  using Type = P;
};
template <class R, class C, class P>
struct SoleParameter<R (C::*)(P) const noexcept> {
  using Type = P;
};

template <class M>
using BoundValue = std::remove_cvref_t<typename SoleParameter<M>::Type>;

template <class T, class M>
void CallMemberWithValue(const Listener<>& l) {
  std::invoke(LoadCallee<M>(l.key), *static_cast<T*>(l.target), *static_cast<const BoundValue<M>*>(l.state.get()));
}

}  // namespace detail

// Persistent listeners run first, in the order added, then runtime listeners; both lists are
// captured when the raise starts, so changes made by listeners apply from the next raise.
// Persistent listeners cannot be removed: they are the scene's wiring. A listener bound to a
// destroyed engine Object is skipped. An exception from any listener ends the raise.
// Main thread only.
template <class... Args>
class SerialEvent {
 public:
  // Wires a member function bound to an object as a persistent listener.
  template <class T, class M>
  requires(!std::is_pointer_v<T>) &&
      std::is_member_function_pointer_v<M>&& std::is_invocable_v<M, T&, EventParam<Args>...> void AddPersistentListener(
          T& object, M method) {
    _persistent.Push(detail::MakeMember<T, M, Args...>(object, method));
  }
  // Same as AddPersistentListener(T&, M); throws std::invalid_argument for a null object.
  template <class T, class M>
  requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, T&, EventParam<Args>...>
  void AddPersistentListener(T* object, M method) { AddPersistentListener(detail::CheckedObject(object), method); }
  // Wires a member taking one argument with a value fixed now (a button calling SetState(2));
  // the value is converted to the parameter's type and copied.
  template <class T, class M, class V>
  requires(sizeof...(Args) == 0) &&
      (!std::is_pointer_v<T>)&&std::is_member_function_pointer_v<M>&& std::is_constructible_v<
          detail::BoundValue<M>,
          V&&>&& std::is_invocable_v<M, T&, const detail::BoundValue<M>&> void AddPersistentListener(T& object,
                                                                                                     M method,
                                                                                                     V&& value) {
    detail::Listener<> l = detail::MakeMemberBase<T, M>(object, method);
    l.state = std::make_shared<detail::BoundValue<M>>(std::forward<V>(value));
    l.call = &detail::CallMemberWithValue<T, M>;
    _persistent.Push(std::move(l));
  }
  // Same as AddPersistentListener(T&, M, V); throws std::invalid_argument for a null object.
  template <class T, class M, class V>
  requires(sizeof...(Args) == 0) &&
      std::is_member_function_pointer_v<M>&& std::is_constructible_v<detail::BoundValue<M>, V&&>&& std::is_invocable_v<
          M, T&, const detail::BoundValue<M>&> void AddPersistentListener(T* object, M method, V&& value) {
    AddPersistentListener(detail::CheckedObject(object), method, std::forward<V>(value));
  }
  // Wires a free or static function as a persistent listener.
  template <class R, class... P>
  requires std::is_invocable_v<R (*)(P...), EventParam<Args>...>
  void AddPersistentListener(R (*function)(P...)) {
    _persistent.Push(detail::MakeFunction<R (*)(P...), Args...>(function));
  }
  // Wires a lambda or std::function as a persistent listener.
  template <class F>
  requires detail::CallableListener<F, Args...>
  void AddPersistentListener(F&& callable) {
    _persistent.Push(detail::MakeCallable<F, Args...>(std::forward<F>(callable)));
  }

  // Adds a runtime listener; same forms and identity rules as Event::Add.
  template <class... L>
  requires requires(Event<Args...>& e, L&&... l) { e.Add(std::forward<L>(l)...); }
  decltype(auto) AddListener(L&&... listener) { return _runtime.Add(std::forward<L>(listener)...); }
  // Removes the most recently added equal runtime listener; ignored when absent.
  template <class... L>
  requires requires(Event<Args...>& e, L&&... l) { e.Remove(std::forward<L>(l)...); }
  void RemoveListener(L&&... listener) { _runtime.Remove(std::forward<L>(listener)...); }
  // Removes every runtime listener; persistent ones stay.
  void RemoveAllListeners() { _runtime.Clear(); }

  // Runs persistent listeners, then runtime ones, as they were when the raise started.
  void Invoke(EventParam<Args>... args) const {
    const auto persistent = _persistent.Capture();
    const auto runtime = _runtime._list.Capture();
    detail::ListenerList<Args...>::Run(persistent, args...);
    detail::ListenerList<Args...>::Run(runtime, args...);
  }

  // Persistent listeners that would run now.
  [[nodiscard]] size_t PersistentCount() const { return _persistent.Count(); }
  // Runtime listeners that would run now.
  [[nodiscard]] size_t RuntimeCount() const { return _runtime.Count(); }

 private:
  detail::ListenerList<Args...> _persistent;
  Event<Args...> _runtime;
};

}  // namespace engine
