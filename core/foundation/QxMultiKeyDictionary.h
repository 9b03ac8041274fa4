// QxMultiKeyDictionary<T1, T2, T3>: a two-level dictionary (T1 -> (T2 -> T3)) whose outer
// read adds an empty inner dictionary for a new key. Header-only; owns its inner dictionaries.
// Not locked: one thread at a time.
#pragma once

#include <cstddef>
#include <unordered_map>

namespace vorn {

template <class T1, class T2, class T3>
class QxMultiKeyDictionary {
 public:
  using Inner = std::unordered_map<T2, T3>;
  using Outer = std::unordered_map<T1, Inner>;

  // The inner dictionary under `key`, added empty first when absent.
  Inner& operator[](const T1& key) { return _entries[key]; }

  // True when an inner dictionary exists under key1 and holds key2; never adds anything.
  [[nodiscard]] bool ContainsKey(const T1& key1, const T2& key2) const {
    const auto outer = _entries.find(key1);
    return outer != _entries.end() && outer->second.find(key2) != outer->second.end();
  }
  // True when an inner dictionary exists under the key.
  [[nodiscard]] bool ContainsKey(const T1& key) const { return _entries.find(key) != _entries.end(); }
  // Number of outer keys.
  [[nodiscard]] size_t Count() const { return _entries.size(); }
  // Removes the inner dictionary under the key; false when there was none.
  bool Remove(const T1& key) { return _entries.erase(key) > 0; }
  void Clear() { _entries.clear(); }

  // Iteration over (key, inner dictionary) pairs.
  [[nodiscard]] typename Outer::iterator begin() { return _entries.begin(); }
  [[nodiscard]] typename Outer::iterator end() { return _entries.end(); }
  [[nodiscard]] typename Outer::const_iterator begin() const { return _entries.begin(); }
  [[nodiscard]] typename Outer::const_iterator end() const { return _entries.end(); }

 private:
  Outer _entries;
};

}  // namespace vorn
