// Material: how a renderer's surface looks — shader name, main colour, main texture with its
// offset and scale, and further named colours and floats. Shared between renderers through
// std::shared_ptr; a renderer makes its own copy when the game asks for its material.
// Depends on engine/core Object, engine/math Color, Texture. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

class Material : public Object {
 public:
  // Property names understood by every shader.
  static constexpr std::string_view kColor = "_Color";
  static constexpr std::string_view kEmissionColor = "_EmissionColor";
  static constexpr std::string_view kMainTex = "_MainTex";

  explicit Material(std::string name = "Material", std::string shader = "Standard");
  // A new material with every setting of this one, named `name`.
  [[nodiscard]] std::shared_ptr<Material> Clone(std::string name) const;

  // Shader the backend should use ("Standard" lit, "Unlit", "Particles").
  [[nodiscard]] const std::string& Shader() const { return _shader; }
  void SetShader(std::string shader) {
    Changed();
    _shader = std::move(shader);
  }

  // The main colour (the "_Color" property); white by default.
  [[nodiscard]] const Color& color() const { return _color; }
  void SetColor(const Color& color) {
    Changed();
    _color = color;
  }
  // Named colours: "_Color" is the main colour; any other name is stored as is.
  void SetColor(std::string_view property, const Color& color);
  // The named colour; a name never set reads opaque black.
  [[nodiscard]] Color GetColor(std::string_view property) const;
  [[nodiscard]] bool HasColor(std::string_view property) const;
  // Named floats (metallic, smoothness, …); a name never set reads 0.
  void SetFloat(std::string_view property, float value);
  [[nodiscard]] float GetFloat(std::string_view property) const;

  // The main texture (may be null: the surface is its colour only).
  [[nodiscard]] const std::shared_ptr<Texture>& mainTexture() const { return _mainTexture; }
  void SetMainTexture(std::shared_ptr<Texture> texture) {
    Changed();
    _mainTexture = std::move(texture);
  }
  // Texture coordinates are uv * scale + offset.
  [[nodiscard]] const glm::vec2& mainTextureOffset() const { return _offset; }
  void SetMainTextureOffset(const glm::vec2& offset) {
    Changed();
    _offset = offset;
  }
  [[nodiscard]] const glm::vec2& mainTextureScale() const { return _scale; }
  void SetMainTextureScale(const glm::vec2& scale) {
    Changed();
    _scale = scale;
  }

  // Grows with every change, so the backend can refresh what it caches per material.
  [[nodiscard]] uint64_t Version() const { return _version; }

 private:
  void Changed() { ++_version; }

  std::string _shader;
  Color _color = Color::White();
  std::shared_ptr<Texture> _mainTexture;
  glm::vec2 _offset{0, 0};
  glm::vec2 _scale{1, 1};
  std::map<std::string, Color, std::less<>> _colors;
  std::map<std::string, float, std::less<>> _floats;
  uint64_t _version = 1;
};

}  // namespace engine
