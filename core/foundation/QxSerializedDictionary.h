// QxSerializedDictionary<TKey, TValue>: a dictionary that designer data can store. The live
// form is the dictionary; what is stored is the parallel lists keyData/valueData, filled before
// writing and read back after loading (a repeated key keeps its last value; entries beyond the
// shorter list are dropped). A concrete subclass fixes TKey and TValue. Header-only; JSON
// conversion through nlohmann. One thread at a time.
#pragma once

#include <cstddef>
#include <map>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorn {

template <class TKey, class TValue>
class QxSerializedDictionary {
 public:
  using KeyType = TKey;
  using ValueType = TValue;
  using Map = std::map<TKey, TValue>;

  // The keys in their stored form.
  std::vector<TKey> keyData;
  // The values in their stored form; entry k belongs to key k.
  std::vector<TValue> valueData;

  // Before the dictionary is written: the lists become the pairs in enumeration order.
  void OnBeforeSerialize() {
    keyData.clear();
    valueData.clear();
    for (const auto& [key, value] : _entries) {
      keyData.push_back(key);
      valueData.push_back(value);
    }
  }

  // After the lists were read: the dictionary becomes their pairs.
  void OnAfterDeserialize() {
    _entries.clear();
    for (size_t k = 0; k < keyData.size() && k < valueData.size(); ++k)
      _entries.insert_or_assign(keyData[k], valueData[k]);
  }

  // The live dictionary.
  [[nodiscard]] const Map& Entries() const { return _entries; }
  // The value under the key, added default-constructed when absent.
  TValue& operator[](const TKey& key) { return _entries[key]; }
  // The value under the key; an absent key is std::out_of_range.
  [[nodiscard]] const TValue& at(const TKey& key) const { return _entries.at(key); }
  [[nodiscard]] bool ContainsKey(const TKey& key) const { return _entries.find(key) != _entries.end(); }
  bool Remove(const TKey& key) { return _entries.erase(key) > 0; }
  void Clear() { _entries.clear(); }
  [[nodiscard]] size_t size() const { return _entries.size(); }
  [[nodiscard]] typename Map::const_iterator begin() const { return _entries.begin(); }
  [[nodiscard]] typename Map::const_iterator end() const { return _entries.end(); }

 protected:
  QxSerializedDictionary() = default;

 private:
  Map _entries;
};

// True for QxSerializedDictionary and its subclasses.
template <class T>
concept IsQxSerializedDictionary = requires {
  typename T::KeyType;
  typename T::ValueType;
}
&&std::is_base_of_v<QxSerializedDictionary<typename T::KeyType, typename T::ValueType>, T>;

}  // namespace vorn

// Stored form: {"keyData": [...], "valueData": [...]}. A serializer of its own, because the
// library would otherwise write the dictionary as a plain range of pairs. Writing builds the
// lists the way OnBeforeSerialize does, without touching the dictionary.
template <class T>
struct nlohmann::adl_serializer<T, std::enable_if_t<vorn::IsQxSerializedDictionary<T>>> {
  template <class BasicJson>
  static void to_json(BasicJson& j, const T& dictionary) {
    std::vector<typename T::KeyType> keys;
    std::vector<typename T::ValueType> values;
    for (const auto& [key, value] : dictionary) {
      keys.push_back(key);
      values.push_back(value);
    }
    j = BasicJson{{"keyData", keys}, {"valueData", values}};
  }
  template <class BasicJson>
  static void from_json(const BasicJson& j, T& dictionary) {
    dictionary.keyData = j.value("keyData", std::vector<typename T::KeyType>{});
    dictionary.valueData = j.value("valueData", std::vector<typename T::ValueType>{});
    dictionary.OnAfterDeserialize();
  }
};
