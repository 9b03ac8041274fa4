// Templates: named builder functions that make an object hierarchy (the game's prefabs),
// and Instantiate, which builds one inside a hook batch so creation and enable hooks run
// after the whole hierarchy exists, parent before child. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class Transform;

// Builds a template's root object (and its children); returns the root.
using TemplateBuilder = std::function<GameObject&()>;

// A reference to a registered template, as data assets and components hold it.
class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(std::string name) : _name(std::move(name)) {}
  [[nodiscard]] const std::string& Name() const { return _name; }
  // False for the empty reference.
  [[nodiscard]] bool IsSet() const { return !_name.empty(); }
  explicit operator bool() const { return IsSet(); }
  bool operator==(const TemplateRef&) const = default;

 private:
  std::string _name;
};

class Templates {
 public:
  // Registers a builder by name; a second registration replaces the first.
  static void Register(const std::string& name, TemplateBuilder builder);
  [[nodiscard]] static bool Has(const std::string& name);
  [[nodiscard]] static std::vector<std::string> Names();
  static void Clear();
};

// Builds the template at the top of the active scene. An unknown or empty template is an
// invalid-argument error naming it.
GameObject& Instantiate(const TemplateRef& tmpl);
// Builds it under a parent: worldPositionStays false keeps the template's local placement
// relative to the parent, true keeps its world placement.
GameObject& Instantiate(const TemplateRef& tmpl, Transform* parent, bool worldPositionStays = false);
// Builds it at a world position and rotation, optionally under a parent.
GameObject& Instantiate(const TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

// Instantiates and returns the root's component of type T (a logic error when absent).
template <class T>
T& InstantiateAs(const TemplateRef& tmpl, Transform* parent = nullptr, bool worldPositionStays = false);

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T& InstantiateAs(const TemplateRef& tmpl, Transform* parent, bool worldPositionStays) {
  GameObject& go = Instantiate(tmpl, parent, worldPositionStays);
  T* c = go.GetComponent<T>();
  if (c == nullptr) throw std::logic_error("template '" + tmpl.Name() + "' has no component of the requested type");
  return *c;
}
}  // namespace engine
