// JSON forms of vectors, quaternions, colours and curves, with strict reading.
// Depends on nlohmann-json and the math types. Pure functions: any thread may call them.
#include "engine/math/MathJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

using nlohmann::json;

[[noreturn]] void ThrowWrongType(const json& value, std::string_view expected) {
  throw json::type_error::create(
      302, "expected " + std::string(expected) + ", got " + std::string(value.type_name()) + " " + value.dump(),
      &value);
}

[[noreturn]] void ThrowUnknownMember(const json& value, std::string_view type, std::string_view member,
                                     std::string_view allowed) {
  throw json::other_error::create(501,
                                  "unknown member \"" + std::string(member) + "\" in " + std::string(type) +
                                      "; its members are " + std::string(allowed),
                                  &value);
}

[[noreturn]] void ThrowMissingMember(const json& value, std::string_view type, std::string_view member) {
  throw json::out_of_range::create(
      403, std::string(type) + " needs the member \"" + std::string(member) + "\": " + value.dump(), &value);
}

// The float as a double holding its shortest round-trip decimal, so 0.1f is written as 0.1
// and not as 0.10000000149011612. to_chars/from_chars never consult the locale.
double ShortestDecimal(float value) {
  // The shortest decimal form of a float takes far fewer than 64 characters, so to_chars cannot
  // run out of room here.
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value);
  // Starting from the widened float means a failed parse would still return the same number, only
  // with its longer decimal form.
  double result = value;
  std::from_chars(text, written.ptr, result);
  return result;
}

// A JSON number as a float; numbers beyond the float range are rejected rather than becoming infinite.
float ToFloat(const json& value, std::string_view what) {
  // Integers count as numbers too, so 1 and 1.0 both read as 1.0f; text, booleans and null are
  // rejected here.
  if (!value.is_number()) ThrowWrongType(value, std::string(what) + " as a number");
  const auto number = value.get<double>();
  // The test runs on the double, before the cast, because converting a double outside the float
  // range is undefined. For example, 3.5e38 is refused since the largest float is about 3.4e38.
  if (std::fabs(number) > std::numeric_limits<float>::max())
    throw json::out_of_range::create(406, std::string(what) + " " + value.dump() + " does not fit in a float", &value);
  return static_cast<float>(number);
}

float ReadFloat(const json& value, std::string_view what) { return ToFloat(value, what); }

// V needs only operator[] with the components in the order they should be written, which is why
// quaternions are copied into a vec4 first.
template <int N, class V>
void WriteComponents(json& out, const V& v) {
  // Assigning a fresh array discards whatever out held, so push_back appends from index 0.
  out = json::array();
  for (int i = 0; i < N; ++i) out.push_back(ShortestDecimal(v[i]));
}

template <int N, class V>
void ReadComponents(const json& in, V& v, std::string_view shape) {
  // The size must match exactly: a Vec3 given two or four numbers is an error, not padded or cut.
  // The check also keeps in[i] below within the array.
  if (!in.is_array() || in.size() != N) ThrowWrongType(in, shape);
  for (int i = 0; i < N; ++i) {
    // Tested here as well as in ToFloat so that a wrong element is reported with the whole
    // expected shape, such as "a Vec3 as [x, y, z]"; ToFloat then adds only the range check.
    if (!in[i].is_number()) ThrowWrongType(in, shape);
    v[i] = ToFloat(in[i], "a component");
  }
}

json WriteTangent(float tangent) {
  // Both infinities must leave as text, because nlohmann dumps a non-finite number as null, which
  // ReadTangent would refuse on the way back in.
  if (std::isinf(tangent)) return tangent > 0.0f ? "Infinity" : "-Infinity";
  return ShortestDecimal(tangent);
}

float ReadTangent(const json& value) {
  // Only the two exact spellings are accepted. Any other string, "infinity" included, falls
  // through to the number check below and is rejected there with the list of allowed forms.
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == "Infinity") return INFINITY;
    if (text == "-Infinity") return -INFINITY;
  }
  if (!value.is_number()) ThrowWrongType(value, "a tangent as a number, \"Infinity\" or \"-Infinity\"");
  return ToFloat(value, "a tangent");
}

}  // namespace

void to_json(json& out, const Color& color) {
  out = json{{"r", ShortestDecimal(color.r)},
             {"g", ShortestDecimal(color.g)},
             {"b", ShortestDecimal(color.b)},
             {"a", ShortestDecimal(color.a)}};
}

void from_json(const json& in, Color& color) {
  if (in.is_string()) {
    // FromHex reports bad text as std::invalid_argument; it is rethrown as a json exception with
    // the same message, so callers need to catch only one family of errors.
    try {
      color = Color::FromHex(in.get_ref<const std::string&>());
    } catch (const std::invalid_argument& e) {
      throw json::other_error::create(501, e.what(), &in);
    }
    return;
  }
  if (!in.is_object()) ThrowWrongType(in, "a colour as \"#RRGGBB(AA)\" or {\"r\", \"g\", \"b\", \"a\"}");
  // Filled in a local that starts as opaque white: an absent "a" therefore stays 1, and color is
  // left unchanged if any member throws.
  Color result;
  for (const auto& [key, value] : in.items()) {
    if (key == "r")
      result.r = ReadFloat(value, "r");
    else if (key == "g")
      result.g = ReadFloat(value, "g");
    else if (key == "b")
      result.b = ReadFloat(value, "b");
    else if (key == "a")
      result.a = ReadFloat(value, "a");
    else
      ThrowUnknownMember(in, "a colour", key, "r, g, b and a");
  }
  // Without this check a missing channel would silently keep the default 1 of result. Only alpha
  // may be left out.
  for (const char* channel : {"r", "g", "b"})
    if (!in.contains(channel)) ThrowMissingMember(in, "a colour object", channel);
  color = result;
}

void to_json(json& out, const Keyframe& key) {
  out = json{{"time", ShortestDecimal(key.time)},
             {"value", ShortestDecimal(key.value)},
             {"inTangent", WriteTangent(key.inTangent)},
             {"outTangent", WriteTangent(key.outTangent)}};
}

void from_json(const json& in, Keyframe& key) {
  if (!in.is_object()) ThrowWrongType(in, "a keyframe as {\"time\", \"value\", \"inTangent\", \"outTangent\"}");
  // Absent tangents keep the 0 of a default Keyframe, and key is assigned only after every check
  // has passed.
  Keyframe result;
  for (const auto& [name, value] : in.items()) {
    if (name == "time")
      result.time = ReadFloat(value, "time");
    else if (name == "value")
      result.value = ReadFloat(value, "value");
    else if (name == "inTangent")
      result.inTangent = ReadTangent(value);
    else if (name == "outTangent")
      result.outTangent = ReadTangent(value);
    else
      ThrowUnknownMember(in, "a keyframe", name, "time, value, inTangent and outTangent");
  }
  for (const char* member : {"time", "value"})
    if (!in.contains(member)) ThrowMissingMember(in, "a keyframe", member);
  key = result;
}

void to_json(json& out, const AnimationCurve& curve) {
  json keys = json::array();
  // Each push_back converts through the Keyframe to_json above, so infinite tangents inside a
  // curve also become text.
  for (const Keyframe& key : curve.Keys()) keys.push_back(key);
  out = json{{"keys", std::move(keys)}};
}

void from_json(const json& in, AnimationCurve& curve) {
  if (!in.is_object()) ThrowWrongType(in, "a curve as {\"keys\": [...]}");
  // Stays empty when the object has no "keys" member, so {} reads as the empty curve.
  std::vector<Keyframe> keys;
  for (const auto& [name, value] : in.items()) {
    if (name != "keys") ThrowUnknownMember(in, "a curve", name, "keys");
    if (!value.is_array()) ThrowWrongType(value, "the curve's keys as an array");
    keys.reserve(value.size());
    // Uses the strict Keyframe reader above; one bad key throws out of the loop and curve keeps
    // its old contents.
    for (const json& key : value) keys.push_back(key.get<Keyframe>());
  }
  // The constructor takes keys in any order, so the array in the file need not be sorted by time.
  curve = AnimationCurve(std::move(keys));
}

}  // namespace engine

namespace nlohmann {

void adl_serializer<glm::vec2>::to_json(json& out, const glm::vec2& v) { engine::WriteComponents<2>(out, v); }
void adl_serializer<glm::vec2>::from_json(const json& in, glm::vec2& v) {
  engine::ReadComponents<2>(in, v, "a Vec2 as [x, y]");
}

void adl_serializer<glm::vec3>::to_json(json& out, const glm::vec3& v) { engine::WriteComponents<3>(out, v); }
void adl_serializer<glm::vec3>::from_json(const json& in, glm::vec3& v) {
  engine::ReadComponents<3>(in, v, "a Vec3 as [x, y, z]");
}

void adl_serializer<glm::vec4>::to_json(json& out, const glm::vec4& v) { engine::WriteComponents<4>(out, v); }
void adl_serializer<glm::vec4>::from_json(const json& in, glm::vec4& v) {
  engine::ReadComponents<4>(in, v, "a Vec4 as [x, y, z, w]");
}

void adl_serializer<glm::quat>::to_json(json& out, const glm::quat& q) {
  // Copying into a vec4 fixes the written order as x, y, z, w whatever order indexing a glm
  // quaternion follows. The identity comes out as [0, 0, 0, 1].
  engine::WriteComponents<4>(out, glm::vec4(q.x, q.y, q.z, q.w));
}
void adl_serializer<glm::quat>::from_json(const json& in, glm::quat& q) {
  glm::vec4 v;
  engine::ReadComponents<4>(in, v, "a quaternion as [x, y, z, w]");
  // The constructor takes w first, so the last array element moves to the front: [0, 0, 0, 1]
  // becomes quat(1, 0, 0, 0), the identity. The components are taken as given, without
  // normalising.
  q = glm::quat(v.w, v.x, v.y, v.z);
}

}  // namespace nlohmann
