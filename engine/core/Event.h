// Event<Args...>: a multicast event with value semantics — listeners are member functions
// bound to an object, free functions or callables; raising runs a snapshot of the list.
// Depends on Object.h (Ref<T>, so listeners of destroyed objects are skipped). Main thread only.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// How an event argument reaches each listener: values as const references (every listener
// sees the same value), reference arguments as they are (a listener may write through them).
template <class A>
using EventParam = std::add_lvalue_reference_t<std::add_const_t<A>>;

// Names a callable listener so it can be removed later; ids are unique for the run, so a
// token of one event never removes a listener of another.
struct ListenerToken {
  uint64_t id = 0;

  // False for the default token, which names no listener.
  explicit operator bool() const { return id != 0; }
  bool operator==(const ListenerToken&) const = default;
};

// A member function bound to an object, for `event += BindMethod(obj, &T::Method)`.
template <class T, class M>
struct MemberListener {
  T* object;
  M method;
};

// Binds a member function to an object as a listener value usable with += and -=.
template <class T, class M>
requires std::is_member_function_pointer_v<M>
[[nodiscard]] MemberListener<T, M> BindMethod(T& object, M method) { return {&object, method}; }

template <class... Args>
class SerialEvent;

namespace detail {

// Room for a member function pointer (two words on the Itanium ABI) or a function pointer.
inline constexpr size_t kCalleeSize = 2 * sizeof(void*);

template <class M>
inline constexpr char kCalleeTypeTag = 0;

template <class M>
bool SameCallee(const std::byte* a, const std::byte* b) {
  M x;
  M y;
  std::memcpy(&x, a, sizeof(M));
  std::memcpy(&y, b, sizeof(M));
  return x == y;
}

inline uint64_t NextListenerTokenId() {
  static std::atomic<uint64_t> next{0};
  return ++next;
}

template <class T>
const void* IdentityAddress(T& object) {
  // The most-derived address, so adding through one base and removing through another match.
  if constexpr (std::is_polymorphic_v<T>) {
    return dynamic_cast<const void*>(&object);
  } else {
    return static_cast<const void*>(&object);
  }
}

// What Remove compares: a token for callables, else (object, callee) for members and functions.
struct ListenerKey {
  uint64_t token = 0;
  const void* object = nullptr;
  const void* calleeType = nullptr;
  bool (*sameCallee)(const std::byte*, const std::byte*) = nullptr;
  std::array<std::byte, kCalleeSize> callee{};

  [[nodiscard]] bool Matches(const ListenerKey& other) const {
    if (token != 0 || other.token != 0) return token == other.token;
    return calleeType != nullptr && object == other.object && calleeType == other.calleeType &&
           sameCallee(callee.data(), other.callee.data());
  }
};

template <class... Args>
struct Listener {
  using Call = void (*)(const Listener&, EventParam<Args>...);

  Call call = nullptr;
  ListenerKey key;
  void* target = nullptr;       // the bound object as the member's class, for the call
  std::shared_ptr<void> state;  // callable or bound argument; shared by copies of the event
  Ref<Object> owner;            // liveness of an engine object target
  bool tracked = false;         // whether owner decides liveness

  [[nodiscard]] bool CanRun() const { return !tracked || static_cast<bool>(owner); }
};

template <class M>
void StoreCallee(ListenerKey& key, M callee) {
  static_assert(sizeof(M) <= kCalleeSize, "member function pointer larger than expected on this ABI");
  static_assert(std::is_trivially_copyable_v<M>);
  std::memcpy(key.callee.data(), &callee, sizeof(M));
  key.calleeType = &kCalleeTypeTag<M>;
  key.sameCallee = &SameCallee<M>;
}

template <class M>
M LoadCallee(const ListenerKey& key) {
  M callee;
  std::memcpy(&callee, key.callee.data(), sizeof(M));
  return callee;
}

template <class T, class M, class... Args>
void CallMember(const Listener<Args...>& l, EventParam<Args>... args) {
  std::invoke(LoadCallee<M>(l.key), *static_cast<T*>(l.target), args...);
}

template <class F, class... Args>
void CallFunction(const Listener<Args...>& l, EventParam<Args>... args) {
  LoadCallee<F>(l.key)(args...);
}

template <class F, class... Args>
void CallCallable(const Listener<Args...>& l, EventParam<Args>... args) {
  (*static_cast<F*>(l.state.get()))(args...);
}

// Identity and liveness of a member listener; the caller sets `call`.
template <class T, class M, class... Args>
Listener<Args...> MakeMemberBase(T& object, M method) {
  Listener<Args...> l;
  l.target = const_cast<void*>(static_cast<const void*>(&object));
  l.key.object = IdentityAddress(object);
  StoreCallee(l.key, method);
  if constexpr (std::is_base_of_v<Object, std::remove_cv_t<T>>) {
    l.owner = Ref<Object>(const_cast<Object*>(static_cast<const Object*>(&object)));
    l.tracked = true;
  }
  return l;
}

template <class T, class M, class... Args>
Listener<Args...> MakeMember(T& object, M method) {
  Listener<Args...> l = MakeMemberBase<T, M, Args...>(object, method);
  l.call = &CallMember<T, M, Args...>;
  return l;
}

template <class T>
T& CheckedObject(T* object) {
  if (object == nullptr) {
    throw std::invalid_argument("a listener was bound to a null object; bind it to a live object or skip it");
  }
  return *object;
}

template <class F, class... Args>
Listener<Args...> MakeFunction(F function) {
  if (function == nullptr) {
    throw std::invalid_argument("a null function was added as a listener; pass a function or skip the call");
  }
  Listener<Args...> l;
  StoreCallee(l.key, function);
  l.call = &CallFunction<F, Args...>;
  return l;
}

template <class T>
inline constexpr bool kIsStdFunction = false;
template <class S>
inline constexpr bool kIsStdFunction<std::function<S>> = true;

template <class F, class... Args>
Listener<Args...> MakeCallable(F&& callable) {
  using Stored = std::decay_t<F>;
  if constexpr (kIsStdFunction<Stored>) {
    if (!callable) {
      throw std::invalid_argument("an empty std::function was added as a listener; assign it a target first");
    }
  }
  Listener<Args...> l;
  l.state = std::make_shared<Stored>(std::forward<F>(callable));
  l.key.token = NextListenerTokenId();
  l.call = &CallCallable<Stored, Args...>;
  return l;
}

// Lambdas and other callables: anything invocable that is not a function or member pointer.
template <class F, class... Args>
concept CallableListener =
    !std::is_pointer_v<std::decay_t<F>> && !std::is_member_pointer_v<std::decay_t<F>> &&
    !std::is_same_v<std::decay_t<F>, ListenerToken> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
    std::is_invocable_v<std::decay_t<F>&, EventParam<Args>...>;

// The listener list shared by copies of an event until one of them changes it. A raise holds
// its own reference, so changes during the raise copy the list and the raise keeps its snapshot.
template <class... Args>
class ListenerList {
 public:
  void Push(Listener<Args...> listener) {
    std::vector<Listener<Args...>>& entries = Mutable();
    // Dropping dead entries only when the vector would grow keeps Add amortised O(1) while
    // bounding the memory held by objects that never unsubscribed.
    if (entries.size() == entries.capacity()) {
      std::erase_if(entries, [](const Listener<Args...>& l) { return !l.CanRun(); });
    }
    entries.push_back(std::move(listener));
  }

  void Remove(const ListenerKey& key) {
    if (!_entries) return;
    const std::vector<Listener<Args...>>& current = *_entries;
    for (size_t i = current.size(); i-- > 0;) {
      if (current[i].key.Matches(key)) {
        std::vector<Listener<Args...>>& entries = Mutable();
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  void Clear() { _entries.reset(); }

  [[nodiscard]] size_t Count() const {
    if (!_entries) return 0;
    size_t count = 0;
    for (const Listener<Args...>& l : *_entries) count += l.CanRun() ? 1 : 0;
    return count;
  }

  [[nodiscard]] bool Empty() const {
    if (!_entries) return true;
    for (const Listener<Args...>& l : *_entries) {
      if (l.CanRun()) return false;
    }
    return true;
  }

  using Snapshot = std::shared_ptr<const std::vector<Listener<Args...>>>;

  [[nodiscard]] Snapshot Capture() const { return _entries; }

  static void Run(const Snapshot& snapshot, EventParam<Args>... args) {
    if (!snapshot) return;
    for (const Listener<Args...>& l : *snapshot) {
      // Checked at call time: an earlier listener of this raise may have destroyed the target.
      if (l.CanRun()) l.call(l, args...);
    }
  }

 private:
  std::vector<Listener<Args...>>& Mutable() {
    if (!_entries) {
      _entries = std::make_shared<std::vector<Listener<Args...>>>();
    } else if (_entries.use_count() > 1) {
      _entries = std::make_shared<std::vector<Listener<Args...>>>(*_entries);
    }
    return *_entries;
  }

  std::shared_ptr<std::vector<Listener<Args...>>> _entries;  // null while empty: no allocation
};

}  // namespace detail

// A multicast event. Duplicates are allowed; Remove takes out the most recently added equal
// listener and ignores absent ones. A raise runs the listeners present when it started:
// listeners added meanwhile wait for the next raise, removed ones still run this time.
// An exception from a listener ends the raise and reaches the raiser. A listener may raise
// the same event again. Listeners bound to an engine Object are skipped once it is destroyed;
// plain objects are borrowed and must outlive their listeners. Copies share nothing mutable
// except the state of callables (as closures are shared by copied delegates).
// Main thread only.
template <class... Args>
class Event {
 public:
  // Adds a member function bound to an object (engine objects are watched for destruction).
  template <class T, class M>
  requires(!std::is_pointer_v<T>) &&
      std::is_member_function_pointer_v<M>&& std::is_invocable_v<M, T&, EventParam<Args>...> void Add(T& object,
                                                                                                      M method) {
    _list.Push(detail::MakeMember<T, M, Args...>(object, method));
  }
  // Same as Add(T&, M); throws std::invalid_argument for a null object.
  template <class T, class M>
  requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, T&, EventParam<Args>...>
  void Add(T* object, M method) { Add(detail::CheckedObject(object), method); }
  // Adds a bound member made by BindMethod.
  template <class T, class M>
  requires std::is_invocable_v<M, T&, EventParam<Args>...>
  void Add(MemberListener<T, M> listener) { Add(listener.object, listener.method); }
  // Adds a free or static function; its identity is the pointer.
  template <class R, class... P>
  requires std::is_invocable_v<R (*)(P...), EventParam<Args>...>
  void Add(R (*function)(P...)) { _list.Push(detail::MakeFunction<R (*)(P...), Args...>(function)); }
  // Adds a lambda or std::function; remove it with the returned token.
  template <class F>
  requires detail::CallableListener<F, Args...> ListenerToken Add(F&& callable) {
    detail::Listener<Args...> l = detail::MakeCallable<F, Args...>(std::forward<F>(callable));
    const ListenerToken token{l.key.token};
    _list.Push(std::move(l));
    return token;
  }

  // Removes the most recently added listener equal to (object, method); ignored when absent.
  template <class T, class M>
  requires(!std::is_pointer_v<T>) && std::is_member_function_pointer_v<M> void Remove(T& object, M method) {
    detail::ListenerKey key;
    key.object = detail::IdentityAddress(object);
    detail::StoreCallee(key, method);
    _list.Remove(key);
  }
  // Same as Remove(T&, M); a null object names no listener.
  template <class T, class M>
  requires std::is_member_function_pointer_v<M>
  void Remove(T* object, M method) {
    if (object != nullptr) Remove(*object, method);
  }
  // Removes a bound member made by BindMethod.
  template <class T, class M>
  void Remove(MemberListener<T, M> listener) {
    Remove(listener.object, listener.method);
  }
  // Removes the most recently added entry of a free function; ignored when absent.
  template <class R, class... P>
  void Remove(R (*function)(P...)) {
    detail::ListenerKey key;
    detail::StoreCallee(key, function);
    _list.Remove(key);
  }
  // Removes the callable added under this token; ignored when absent or already removed.
  void Remove(ListenerToken token) {
    if (!token) return;
    detail::ListenerKey key;
    key.token = token.id;
    _list.Remove(key);
  }

  // Operator forms of Add and Remove; a callable added with += can only be cleared.
  template <class L>
  Event& operator+=(L&& listener) {
    static_cast<void>(Add(std::forward<L>(listener)));
    return *this;
  }
  template <class L>
  Event& operator-=(L&& listener) {
    Remove(std::forward<L>(listener));
    return *this;
  }

  // Runs the listeners present now, in the order added.
  void Invoke(EventParam<Args>... args) const { detail::ListenerList<Args...>::Run(_list.Capture(), args...); }
  void operator()(EventParam<Args>... args) const { Invoke(args...); }

  // Removes every listener.
  void Clear() { _list.Clear(); }
  // Listeners that would run now (those of destroyed objects are not counted).
  [[nodiscard]] size_t Count() const { return _list.Count(); }
  // True when no listener would run.
  [[nodiscard]] bool Empty() const { return _list.Empty(); }

 private:
  // A serial event raises its runtime listeners from its own captured snapshot.
  template <class...>
  friend class SerialEvent;

  detail::ListenerList<Args...> _list;
};

}  // namespace engine
