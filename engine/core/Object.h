// Object: the base of every engine object (game objects, components, data assets) and
// Ref<T>, the generation-checked weak handle that is the only way to hold one across frames.
// Main thread only: slots are not locked.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Raised when a destroyed object is used through a handle.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Slot table behind Ref<T>: one slot per live object; a slot's generation grows when its
// object is destroyed, so stale handles resolve to nothing.
class ObjectSlots {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;
  // Resolves a handle; null when the object was destroyed.
  [[nodiscard]] static Object* Resolve(uint32_t slot, uint32_t generation);
  // Number of objects not yet destroyed (for tests and diagnostics).
  [[nodiscard]] static size_t LiveCount();
  // Grows by one whenever an object is destroyed: while it stays the same, pointers resolved
  // from handles earlier are all still live (caches of resolved handles compare it).
  [[nodiscard]] static uint64_t ReleaseCount();

 private:
  friend class Object;
  static uint32_t Acquire(Object* object, uint32_t& generation);
  static void Release(uint32_t slot);
};

class Object {
 public:
  Object();
  explicit Object(std::string name);
  virtual ~Object();
  Object& operator=(const Object&) = delete;

  // The object's name, as shown in the hierarchy and in logs.
  [[nodiscard]] const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  // Unique for the run; never reused.
  [[nodiscard]] int GetInstanceID() const { return _instanceId; }
  // False once the object has been destroyed (its handles test false from then on).
  [[nodiscard]] bool IsAlive() const { return _slot != ObjectSlots::kNone; }

  [[nodiscard]] uint32_t Slot() const { return _slot; }
  [[nodiscard]] uint32_t Generation() const { return _generation; }

 protected:
  // A copy is a new object: same name, a new identity and handle. Only data assets copy.
  Object(const Object& other);

  // Ends the object's liveness: every handle to it tests false from now on. The memory
  // stays until its owner releases it.
  void MarkDestroyed();

 private:
  std::string _name;
  int _instanceId;
  uint32_t _slot = ObjectSlots::kNone;
  uint32_t _generation = 0;
};

// Weak handle to an engine object (or to an interface it implements). Tests false once the
// object is destroyed; using it then raises MissingReferenceError.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <class U>
  requires std::is_base_of_v<Object, U> && std::is_convertible_v<U*, T*> Ref(U* object) {
    // Through Object: a derived type may hide these names with members of its own.
    const Object* base = object;
    if (base != nullptr && base->IsAlive()) {
      _ptr = object;
      _slot = base->Slot();
      _generation = base->Generation();
    }
  }
  template <class U>
  requires std::is_base_of_v<Object, U> && std::is_convertible_v<U*, T*> Ref(U& object) : Ref(&object) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : _ptr(other.Raw()), _slot(other.SlotIndex()), _generation(other.SlotGeneration()) {}

  // The object, or null when it is gone.
  [[nodiscard]] T* Get() const { return ObjectSlots::Resolve(_slot, _generation) != nullptr ? _ptr : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  // Identity comparison: two handles are equal when they name the same object (or are both empty).
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return _slot == other.SlotIndex() && (_slot == ObjectSlots::kNone || _generation == other.SlotGeneration());
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

  // Converts to a handle of a derived or sibling type; empty when the object is not one.
  template <class U>
  [[nodiscard]] Ref<U> As() const {
    Ref<U> result;
    if (T* p = Get()) result.Assign(dynamic_cast<U*>(p), _slot, _generation);
    return result;
  }

  // Unchecked parts, for conversions and hashing.
  [[nodiscard]] T* Raw() const { return _ptr; }
  [[nodiscard]] uint32_t SlotIndex() const { return _slot; }
  [[nodiscard]] uint32_t SlotGeneration() const { return _generation; }
  void Assign(T* ptr, uint32_t slot, uint32_t generation) {
    _ptr = ptr;
    _slot = ptr != nullptr ? slot : ObjectSlots::kNone;
    _generation = ptr != nullptr ? generation : 0;
  }

 private:
  T& Checked() const {
    T* p = Get();
    if (p == nullptr) {
      throw MissingReferenceError(_slot == ObjectSlots::kNone
                                      ? "an empty reference was used; assign the object first"
                                      : "the object has been destroyed but is still being accessed; test the "
                                        "reference before use");
    }
    return *p;
  }

  T* _ptr = nullptr;
  uint32_t _slot = ObjectSlots::kNone;
  uint32_t _generation = 0;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
  size_t operator()(const engine::Ref<T>& r) const noexcept {
    return (static_cast<size_t>(r.SlotIndex()) << 32) ^ r.SlotGeneration();
  }
};
