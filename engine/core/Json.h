// JSON records: a type declares its fields once (engine::Fields<T>) and gets compact JSON in
// declaration order, and strict reading back with defaults for missing members. Built on
// nlohmann-json; pure functions, callable from any thread.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A JSON text or value that does not fit the record it is read into, or a value that cannot be written.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One declared member: its JSON name and the member pointer.
template <class Owner, class Member>
struct Field {
  constexpr Field(std::string_view name, Member Owner::*member) : name(name), member(member) {}
  std::string_view name;
  Member Owner::*member;
};

// Specialise for each record type:
//   template <> struct engine::Fields<TurretSaveData> {
//     static constexpr std::string_view Name = "TurretSaveData";
//     static constexpr auto List = std::make_tuple(engine::Field("Level", &TurretSaveData::Level), ...);
//   };
// Defaults come from the member initialisers; List order is the JSON member order.
template <class T>
struct Fields {};

// A type with a Fields<T> declaration.
template <class T>
concept DeclaredRecord = requires {
  Fields<T>::List;
};

// The declared name of a record, used in error messages ("record" when Fields has no Name).
template <DeclaredRecord T>
[[nodiscard]] constexpr std::string_view RecordName() {
  if constexpr (requires { Fields<T>::Name; })
    return Fields<T>::Name;
  else
    return "record";
}

// Calls fn(name, member) for each declared member of the record, in declaration order.
template <DeclaredRecord T, class Fn>
void ForEachField(T& record, Fn&& fn) {
  std::apply([&](const auto&... field) { (fn(field.name, record.*(field.member)), ...); }, Fields<T>::List);
}
template <DeclaredRecord T, class Fn>
void ForEachField(const T& record, Fn&& fn) {
  std::apply([&](const auto&... field) { (fn(field.name, record.*(field.member)), ...); }, Fields<T>::List);
}

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Where a read is: the path from the top value ("Turrets[2].Level") and the innermost record.
struct Location {
  std::string path;
  std::string_view record;
};

[[noreturn]] void ThrowWrongType(const Location& at, std::string_view expected, std::string_view got);
[[noreturn]] void ThrowOutOfRange(const Location& at, std::string_view what);
[[noreturn]] void ThrowUnknownMember(const Location& at, std::string_view member);
[[noreturn]] void ThrowNotFinite(const Location& at);
[[noreturn]] void ThrowForeign(const Location& at, const std::exception& e);
// The shortest text that reads back as the same float, as a double with that decimal value.
[[nodiscard]] double ShortestFloat(float value);
[[nodiscard]] std::string Child(const std::string& path, std::string_view member);
[[nodiscard]] std::string Index(const std::string& path, size_t index);

template <class T>
nlohmann::ordered_json Write(const T& value, const Location& at);

template <DeclaredRecord T>
nlohmann::ordered_json WriteRecord(const T& record, const Location& at) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  ForEachField(record, [&](std::string_view name, const auto& member) {
    object[std::string(name)] = Write(member, Location{Child(at.path, name), RecordName<T>()});
  });
  return object;
}

template <class T>
nlohmann::ordered_json Write(const T& value, const Location& at) {
  if constexpr (std::is_same_v<T, bool>) {
    return value;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (std::is_integral_v<T>) {
    return value;
  } else if constexpr (std::is_same_v<T, float>) {
    if (!std::isfinite(value)) ThrowNotFinite(at);
    return ShortestFloat(value);
  } else if constexpr (std::is_same_v<T, double>) {
    if (!std::isfinite(value)) ThrowNotFinite(at);
    return value;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (IsOptional<T>::value) {
    if (!value) return nullptr;
    return Write(*value, at);
  } else if constexpr (IsVector<T>::value) {
    using Element = typename T::value_type;
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    size_t i = 0;
    for (const Element& element : value) array.push_back(Write(element, Location{Index(at.path, i++), at.record}));
    return array;
  } else if constexpr (DeclaredRecord<T>) {
    return WriteRecord(value, at);
  } else if constexpr (std::is_constructible_v<nlohmann::ordered_json, const T&>) {
    // Foreign types: to_json overloads templated on the JSON type (nlohmann's idiom) land here.
    return nlohmann::ordered_json(value);
  } else if constexpr (std::is_constructible_v<nlohmann::json, const T&>) {
    // Foreign types whose to_json takes nlohmann::json only.
    return nlohmann::ordered_json(nlohmann::json(value));
  } else {
    static_assert(sizeof(T) == 0,
                  "engine JSON: unsupported member type; declare engine::Fields<T> for it or give it "
                  "to_json/from_json overloads (or an nlohmann::adl_serializer specialisation)");
  }
}

template <class J>
std::string_view TypeName(const J& json) {
  return json.type_name();
}

template <class T, class J>
void Read(const J& json, T& out, const Location& at);

template <DeclaredRecord T, class J>
void ReadRecord(const J& json, T& out, const Location& at) {
  constexpr std::string_view recordName = RecordName<T>();
  if (!json.is_object()) ThrowWrongType(at, "an object", TypeName(json));
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    bool found = false;
    ForEachField(out, [&](std::string_view name, auto& member) {
      if (found || name != key) return;
      found = true;
      Read(it.value(), member, Location{Child(at.path, name), recordName});
    });
    if (!found) ThrowUnknownMember(Location{Child(at.path, key), recordName}, key);
  }
}

template <class T, class J>
void Read(const J& json, T& out, const Location& at) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!json.is_boolean()) ThrowWrongType(at, "true or false", TypeName(json));
    out = json.template get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    using Underlying = std::underlying_type_t<T>;
    Underlying raw{};
    Read(json, raw, at);
    out = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    if (json.is_number_unsigned()) {
      auto raw = json.template get<std::uint64_t>();
      if (raw > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) ThrowOutOfRange(at, "integer");
      out = static_cast<T>(raw);
    } else if (json.is_number_integer()) {
      auto raw = json.template get<std::int64_t>();
      if constexpr (std::is_unsigned_v<T>) {
        if (raw < 0) ThrowOutOfRange(at, "integer");
        if (static_cast<std::uint64_t>(raw) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
          ThrowOutOfRange(at, "integer");
      } else {
        if (raw < std::numeric_limits<T>::min() || raw > std::numeric_limits<T>::max()) ThrowOutOfRange(at, "integer");
      }
      out = static_cast<T>(raw);
    } else {
      ThrowWrongType(at, "an integer", TypeName(json));
    }
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    if (!json.is_number()) ThrowWrongType(at, "a number", TypeName(json));
    auto raw = json.template get<double>();
    if constexpr (std::is_same_v<T, float>) {
      // Texts up to half a step above the largest float still round to it; beyond, they would be infinity.
      constexpr double kFirstRoundingToInfinity = 0x1.ffffffp127;
      if (std::abs(raw) >= kFirstRoundingToInfinity) ThrowOutOfRange(at, "number");
    }
    out = static_cast<T>(raw);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!json.is_string()) ThrowWrongType(at, "a string", TypeName(json));
    out = json.template get<std::string>();
  } else if constexpr (IsOptional<T>::value) {
    if (json.is_null()) {
      out.reset();
    } else {
      typename T::value_type value{};
      Read(json, value, at);
      out = std::move(value);
    }
  } else if constexpr (IsVector<T>::value) {
    if (!json.is_array()) ThrowWrongType(at, "an array", TypeName(json));
    T result;
    result.reserve(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
      // Each element starts from a default-constructed value, so record elements get their defaults.
      typename T::value_type element{};
      Read(json[i], element, Location{Index(at.path, i), at.record});
      result.push_back(std::move(element));
    }
    out = std::move(result);
  } else if constexpr (DeclaredRecord<T>) {
    ReadRecord(json, out, at);
  } else if constexpr (requires(const J& j, T& v) { j.get_to(v); }) {
    try {
      json.get_to(out);
    } catch (const nlohmann::json::exception& e) {
      ThrowForeign(at, e);
    }
  } else if constexpr (requires(const nlohmann::json& j, T& v) { j.get_to(v); }) {
    try {
      nlohmann::json(json).get_to(out);
    } catch (const nlohmann::json::exception& e) {
      ThrowForeign(at, e);
    }
  } else {
    static_assert(sizeof(T) == 0,
                  "engine JSON: unsupported member type; declare engine::Fields<T> for it or give it "
                  "to_json/from_json overloads (or an nlohmann::adl_serializer specialisation)");
  }
}

template <class T>
constexpr std::string_view TopName() {
  if constexpr (DeclaredRecord<T>)
    return RecordName<T>();
  else
    return "value";
}

// Parses text, turning a syntax error into a JsonError that names what was being read.
[[nodiscard]] nlohmann::json Parse(std::string_view text, std::string_view what);

}  // namespace json_detail

// A JSON value of a supported type: members in declaration order, enums as their integer,
// floats as their shortest round-trip text. Throws JsonError for a NaN or infinite number.
template <class T>
[[nodiscard]] nlohmann::ordered_json ToJsonValue(const T& value) {
  return json_detail::Write(value, json_detail::Location{"", json_detail::TopName<T>()});
}

// Compact JSON text of a record (or any supported value): {"Level":1,"Type":0,"Position":2}.
template <class T>
[[nodiscard]] std::string ToJson(const T& value) {
  return ToJsonValue(value).dump();
}

// Reads a parsed value into `out`: members present overwrite, missing ones keep what `out` holds.
// Throws JsonError on an unknown member, a wrong JSON type or an out-of-range number.
template <class T>
void FromJsonInto(const nlohmann::json& json, T& out) {
  json_detail::Read(json, out, json_detail::Location{"", json_detail::TopName<T>()});
}
template <class T>
void FromJsonInto(const nlohmann::ordered_json& json, T& out) {
  json_detail::Read(json, out, json_detail::Location{"", json_detail::TopName<T>()});
}

// Reads JSON text into a default-constructed T (so missing members keep the member initialisers).
// Throws JsonError on malformed text and everything FromJsonInto rejects.
template <class T>
[[nodiscard]] T FromJson(std::string_view text) {
  T result{};
  FromJsonInto(json_detail::Parse(text, json_detail::TopName<T>()), result);
  return result;
}

}  // namespace engine
