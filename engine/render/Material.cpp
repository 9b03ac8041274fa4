// Material: named properties and cloning. Depends on engine/math Color. Main thread only.
#include "engine/render/Material.h"

namespace engine {

// Holds surface settings in two forms: fixed members for the main colour, texture, offset and
// scale, and maps for further named colours and floats. Setters raise the version that a backend
// compares with its cached one, while getters leave it alone.
Material::Material(std::string name, std::string shader) : Object(std::move(name)), _shader(std::move(shader)) {}

// Fields are copied directly, so the clone's version starts at 1 again. The texture itself is
// shared, not duplicated. A new setting must be added here as well.
std::shared_ptr<Material> Material::Clone(std::string name) const {
  auto copy = std::make_shared<Material>(std::move(name), _shader);
  copy->_color = _color;
  copy->_mainTexture = _mainTexture;
  copy->_offset = _offset;
  copy->_scale = _scale;
  copy->_colors = _colors;
  copy->_floats = _floats;
  return copy;
}

void Material::SetColor(std::string_view property, const Color& color) {
  Changed();
  // The main colour never enters the map, so the getters test this name first too.
  if (property == kColor) {
    _color = color;
    return;
  }
  auto it = _colors.find(property);
  if (it == _colors.end())
    _colors.emplace(std::string(property), color);
  else
    it->second = color;
}

Color Material::GetColor(std::string_view property) const {
  if (property == kColor) return _color;
  auto it = _colors.find(property);
  return it == _colors.end() ? Color::Black() : it->second;
}

bool Material::HasColor(std::string_view property) const { return property == kColor || _colors.contains(property); }

void Material::SetFloat(std::string_view property, float value) {
  Changed();
  auto it = _floats.find(property);
  if (it == _floats.end())
    _floats.emplace(std::string(property), value);
  else
    it->second = value;
}

float Material::GetFloat(std::string_view property) const {
  auto it = _floats.find(property);
  return it == _floats.end() ? 0.0f : it->second;
}

}  // namespace engine
