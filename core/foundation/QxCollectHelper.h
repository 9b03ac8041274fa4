// QxCollectHelper: dictionary merging (strict, new keys only, overriding) and early-exit
// iteration over any range. Header-only templates over the standard containers; exceptions
// from callbacks pass to the caller. Callable from any thread on containers it may touch.
#pragma once

#include <functional>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace vorn {

class QxCollectHelper {
 public:
  // Adds every pair of `dicToAdd`; a key already in `dic` is an invalid-argument error, and
  // the pairs merged before it stay. Use AddRangeOverride to replace or AddRangeNewOnly to skip.
  template <class Dictionary, class Source>
  static void AddRange(Dictionary& dic, const Source& dicToAdd) {
    ForEach(dicToAdd, [&dic](const auto& pair) {
      if (!dic.emplace(pair.first, pair.second).second)
        throw std::invalid_argument(
            "an item with the same key has already been added; use AddRangeOverride to replace values or "
            "AddRangeNewOnly to skip keys already present");
    });
  }

  // Adds only the pairs whose key `dic` does not hold yet.
  template <class Dictionary, class Source>
  static void AddRangeNewOnly(Dictionary& dic, const Source& dicToAdd) {
    ForEach(dicToAdd, [&dic](const auto& pair) { dic.emplace(pair.first, pair.second); });
  }

  // Sets every pair, replacing the value of a key already present.
  template <class Dictionary, class Source>
  static void AddRangeOverride(Dictionary& dic, const Source& dicToAdd) {
    ForEach(dicToAdd, [&dic](const auto& pair) { dic.insert_or_assign(pair.first, pair.second); });
  }

  // True as soon as one of the keys is in `dic`; false when none is or `keys` is empty.
  template <class Dictionary, class Keys>
  [[nodiscard]] static bool ContainsKeys(const Dictionary& dic, const Keys& keys) {
    bool result = false;
    ForEachOrBreak(keys, [&](const auto& key) {
      result = dic.find(key) != dic.end();
      return result;
    });
    return result;
  }

  // Calls `action` on every element in order.
  template <class Range, class Action>
  static void ForEach(Range&& source, Action&& action) {
    for (auto&& element : source) std::invoke(action, element);
  }

  // Calls `func` on the elements in order and stops after the first call that returns true.
  template <class Range, class Func>
  static void ForEachOrBreak(Range&& source, Func&& func) {
    for (auto&& element : source)
      if (std::invoke(func, element)) break;
  }
};

}  // namespace vorn
