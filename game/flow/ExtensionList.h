// ExtensionList: small generic operations on lists, arrays and dictionaries (take the
// first, peek, last, random pick, key by value, trim). An empty list is an out-of-range
// error; callers test for emptiness first. The random pick uses engine::Random, so it runs
// on the main thread; the others on any thread for lists the caller owns.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace game {

class ExtensionList {
 public:
  ExtensionList() = delete;

  // Element 0, removed from the list.
  template <class T>
  static T Dequeue(std::vector<T>& list) {
    T first = std::move(CheckedFront(list, "Dequeue"));
    list.erase(list.begin());
    return first;
  }

  // The element at a uniformly random index below the count.
  template <class T>
  [[nodiscard]] static const T& GetRandomItem(const std::vector<T>& list) {
    return RandomOf(list.data(), list.size());
  }
  template <class T, std::size_t N>
  [[nodiscard]] static const T& GetRandomItem(const std::array<T, N>& array) {
    return RandomOf(array.data(), array.size());
  }

  // The first key, in the dictionary's order, whose value equals `value`; the key type's
  // default when none does.
  template <class Map, class V>
  [[nodiscard]] static typename Map::key_type KeyByValue(const Map& dictionary, const V& value) {
    for (const auto& [key, entry] : dictionary)
      if (entry == value) return key;
    return typename Map::key_type{};
  }

  // The last element.
  template <class T>
  [[nodiscard]] static const T& Last(const std::vector<T>& list) {
    return CheckedBack(list, "Last");
  }
  template <class T, std::size_t N>
  [[nodiscard]] static const T& Last(const std::array<T, N>& array) {
    if constexpr (N == 0) Empty("Last");
    return array.at(N - 1);
  }

  // Element 0.
  template <class T>
  [[nodiscard]] static const T& Peek(const std::vector<T>& list) {
    return CheckedFront(list, "Peek");
  }
  template <class T, std::size_t N>
  [[nodiscard]] static const T& Peek(const std::array<T, N>& array) {
    return array.at(0);
  }

  // Takes the last element, removes the first element equal to it and returns it.
  template <class T>
  static T Trim(std::vector<T>& list) {
    T last = CheckedBack(list, "Trim");
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (*it == last) {
        list.erase(it);
        break;
      }
    }
    return last;
  }

 private:
  [[noreturn]] static void Empty(const char* operation) {
    throw std::out_of_range(std::string(operation) + " was called on an empty list; test for emptiness first");
  }
  template <class T>
  static T& CheckedFront(std::vector<T>& list, const char* operation) {
    if (list.empty()) Empty(operation);
    return list.front();
  }
  template <class T>
  static const T& CheckedFront(const std::vector<T>& list, const char* operation) {
    if (list.empty()) Empty(operation);
    return list.front();
  }
  template <class T>
  static const T& CheckedBack(const std::vector<T>& list, const char* operation) {
    if (list.empty()) Empty(operation);
    return list.back();
  }
  template <class T>
  static const T& RandomOf(const T* items, std::size_t count) {
    if (count == 0) Empty("GetRandomItem");
    const int index = engine::Random::Range(0, static_cast<int>(count));
    return items[static_cast<std::size_t>(index)];
  }
};

}  // namespace game
