// Shader lookup by name and the built-in shader names. Depends on engine/core Resources.
// Main thread only.
#include "engine/core/Shader.h"

#include "engine/core/Resources.h"

namespace engine {

std::shared_ptr<Shader> Shader::Find(const std::string& name) { return Resources::FindShaderByName(name); }

const std::vector<std::string_view>& Shader::BuiltInNames() {
  // The backends tell these apart by name (lit, unlit, particles drawn blended).
  static const std::vector<std::string_view> names = {"Standard", "Unlit", "Particles"};
  return names;
}

}  // namespace engine
