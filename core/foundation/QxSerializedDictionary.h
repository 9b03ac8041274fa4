// QxSerializedDictionary<TKey, TValue>: a dictionary that designer data can store. The live
// form is the dictionary; what is stored is the parallel lists keyData/valueData, filled before
// writing and read back after loading (a repeated key keeps its last value; entries beyond the
// shorter list are dropped). A concrete subclass fixes TKey and TValue. Header-only; JSON
// conversion through nlohmann. One thread at a time.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorn {

template <class TKey, class TValue>
class QxSerializedDictionary : public std::map<TKey, TValue> {
 public:
  using Map = std::map<TKey, TValue>;

  // The keys in their stored form.
  std::vector<TKey> keyData;
  // The values in their stored form; entry k belongs to key k.
  std::vector<TValue> valueData;

  // Before the dictionary is written: the lists become the pairs in enumeration order.
  void OnBeforeSerialize() {
    keyData.clear();
    valueData.clear();
    for (const auto& [key, value] : static_cast<const Map&>(*this)) {
      keyData.push_back(key);
      valueData.push_back(value);
    }
  }

  // After the lists were read: the dictionary becomes their pairs.
  void OnAfterDeserialize() {
    Map::clear();
    for (size_t k = 0; k < keyData.size() && k < valueData.size(); ++k) Map::insert_or_assign(keyData[k], valueData[k]);
  }

 protected:
  QxSerializedDictionary() = default;
};

// Stored form: {"keyData": [...], "valueData": [...]}.
// Writing builds the lists the way OnBeforeSerialize does, without touching the dictionary.
template <class BasicJson, class TKey, class TValue>
void to_json(BasicJson& j, const QxSerializedDictionary<TKey, TValue>& dictionary) {
  std::vector<TKey> keys;
  std::vector<TValue> values;
  for (const auto& [key, value] : dictionary) {
    keys.push_back(key);
    values.push_back(value);
  }
  j = BasicJson{{"keyData", keys}, {"valueData", values}};
}

template <class BasicJson, class TKey, class TValue>
void from_json(const BasicJson& j, QxSerializedDictionary<TKey, TValue>& dictionary) {
  dictionary.keyData = j.value("keyData", std::vector<TKey>{});
  dictionary.valueData = j.value("valueData", std::vector<TValue>{});
  dictionary.OnAfterDeserialize();
}

}  // namespace vorn
