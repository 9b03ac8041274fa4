// Shader: a surface program that materials name ("Standard" lit, "Unlit", "Particles"); the
// backends draw these. Found by name through Resources, one shared instance per name for the
// world's run. Depends on engine/core Object. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Shader : public Object {
 public:
  explicit Shader(std::string name) : Object(std::move(name)) {}

  // The shader of that name (through the resource loader in use); null when none is drawn.
  [[nodiscard]] static std::shared_ptr<Shader> Find(const std::string& name);
  // The names every backend draws.
  [[nodiscard]] static const std::vector<std::string_view>& BuiltInNames();
};

}  // namespace engine
