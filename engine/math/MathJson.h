// JSON forms of the math types: vectors as [x, y, z], quaternions as [x, y, z, w], colours as
// "#RRGGBB(AA)" or {"r", "g", "b", "a"}, curves as {"keys": [{"time", "value", ...}]}.
// Depends on nlohmann-json and the math types. Pure functions: any thread may call them.
//
// Reading is strict: a wrong shape, a non-number or an unknown member throws a
// nlohmann::json::exception whose message says what was expected, so record readers report it
// with the path of the member. Floats are written as their shortest round-trip text.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Glm.h"

namespace engine {

// Written as an object {"r", "g", "b", "a"}; read from that object (a optional, default 1) or
// from "#RRGGBB" / "#RRGGBBAA" text.
void to_json(nlohmann::json& json, const Color& color);
void from_json(const nlohmann::json& json, Color& color);

// {"time", "value", "inTangent", "outTangent"}; the tangents are optional (default 0). An
// infinite tangent, which JSON numbers cannot hold, is written as the text "Infinity" or "-Infinity".
void to_json(nlohmann::json& json, const Keyframe& key);
void from_json(const nlohmann::json& json, Keyframe& key);

// {"keys": [keyframes]}; a missing "keys" member reads as the empty curve.
void to_json(nlohmann::json& json, const AnimationCurve& curve);
void from_json(const nlohmann::json& json, AnimationCurve& curve);

}  // namespace engine

// glm's types live in namespace glm, where argument-dependent lookup would look for their
// converters, so they are given to nlohmann through its serializer customisation point instead.
namespace nlohmann {

template <>
struct adl_serializer<glm::vec2> {
  static void to_json(json& json, const glm::vec2& v);
  static void from_json(const json& json, glm::vec2& v);
};

template <>
struct adl_serializer<glm::vec3> {
  static void to_json(json& json, const glm::vec3& v);
  static void from_json(const json& json, glm::vec3& v);
};

template <>
struct adl_serializer<glm::vec4> {
  static void to_json(json& json, const glm::vec4& v);
  static void from_json(const json& json, glm::vec4& v);
};

// [x, y, z, w]: the component order of glm's storage, not of its (w, x, y, z) constructor.
template <>
struct adl_serializer<glm::quat> {
  static void to_json(json& json, const glm::quat& q);
  static void from_json(const json& json, glm::quat& q);
};

}  // namespace nlohmann
