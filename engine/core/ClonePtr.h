// ClonePtr<T>: owns a polymorphic value and copies it deeply through T::Clone(), so that data
// assets holding such members can be cloned by their copy constructor. Not thread-safe.
#pragma once

#include <memory>
#include <utility>

namespace engine {

template <class T>
class ClonePtr {
 public:
  ClonePtr() = default;
  explicit ClonePtr(std::unique_ptr<T> value) : _value(std::move(value)) {}
  ClonePtr(const ClonePtr& other) : _value(other._value ? other._value->Clone() : nullptr) {}
  ClonePtr(ClonePtr&&) noexcept = default;
  ClonePtr& operator=(const ClonePtr& other) {
    if (this != &other) _value = other._value ? other._value->Clone() : nullptr;
    return *this;
  }
  ClonePtr& operator=(ClonePtr&&) noexcept = default;

  [[nodiscard]] T* get() const { return _value.get(); }
  T* operator->() const { return _value.get(); }
  T& operator*() const { return *_value; }
  explicit operator bool() const { return static_cast<bool>(_value); }
  bool operator==(std::nullptr_t) const { return !_value; }

 private:
  std::unique_ptr<T> _value;
};

}  // namespace engine
