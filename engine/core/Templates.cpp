// Template registry and instantiation inside a hook batch. Main thread only.
#include "engine/core/Templates.h"

#include <map>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/World.h"

namespace engine {
namespace {

// A function-local static is built on first use, so a registration made during another file's
// static initialization already finds a constructed map.
std::map<std::string, TemplateBuilder>& Registry() {
  static std::map<std::string, TemplateBuilder> registry;
  return registry;
}

// The reference points into the map's node, which std::map keeps in place while other names are
// added, so a builder may register further templates as it runs.
const TemplateBuilder& Lookup(const TemplateRef& tmpl) {
  if (!tmpl.IsSet()) throw std::invalid_argument("an empty template reference was instantiated; assign a template");
  auto it = Registry().find(tmpl.Name());
  if (it == Registry().end())
    throw std::invalid_argument(
        fmt::format("template '{}' is not registered; register its builder with Templates::Register", tmpl.Name()));
  return it->second;
}

// Builds inside a batch; `place` positions the root before the hooks run.
template <class Place>
GameObject& Build(const TemplateRef& tmpl, Place place) {
  // Looked up before the batch opens: an empty or unknown reference throws with no batch left to
  // close.
  const TemplateBuilder& builder = Lookup(tmpl);
  World& world = World::Current();
  world.BeginBatch();
  GameObject* root = nullptr;
  try {
    root = &builder();
    place(*root);
  } catch (...) {
    world.EndBatch();
    throw;
  }
  // Kept outside the try, so an exception thrown here cannot reach the catch and end the same
  // batch twice.
  world.EndBatch();
  return *root;
}

}  // namespace

void Templates::Register(const std::string& name, TemplateBuilder builder) { Registry()[name] = std::move(builder); }
bool Templates::Has(const std::string& name) { return Registry().count(name) != 0; }
// Names come out sorted, following the map's key order and not the order of registration.
std::vector<std::string> Templates::Names() {
  std::vector<std::string> out;
  for (const auto& [name, _] : Registry()) out.push_back(name);
  return out;
}
void Templates::Clear() { Registry().clear(); }

GameObject& Instantiate(const TemplateRef& tmpl) {
  return Build(tmpl, [](GameObject&) {});
}

GameObject& Instantiate(const TemplateRef& tmpl, Transform* parent, bool worldPositionStays) {
  return Build(tmpl, [&](GameObject& root) {
    if (parent != nullptr) root.transform().SetParent(parent, worldPositionStays);
  });
}

GameObject& Instantiate(const TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
  return Build(tmpl, [&](GameObject& root) {
    // The parent goes first because the next call converts the world pose into the local space of
    // whatever parent is set by then. Passing false keeps the template's local scale.
    if (parent != nullptr) root.transform().SetParent(parent, false);
    root.transform().SetPositionAndRotation(position, rotation);
  });
}

}  // namespace engine
