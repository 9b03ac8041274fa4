// RepeatImage: scrolls the main texture of a material over time (the texture's repeat wrap
// makes it endless), along x, y or both. Depends on engine/render Material. Main thread only.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace vorn {

// Which axes RepeatImage scrolls.
enum class TypeRepeatMaterial { OffsetX = 0, OffsetY = 1, AllAxis = 2 };

class RepeatImage : public engine::Behaviour {
 public:
  // The material whose main texture offset scrolls; designer data.
  std::shared_ptr<engine::Material> repeatMaterial;
  // Which axes scroll.
  TypeRepeatMaterial materialRepeatType = TypeRepeatMaterial::OffsetX;
  // Offset change per second of smoothed frame time.
  float speedRepeat = 0;

  // Each frame, while the material is set and alive: advances and applies the offset.
  void Update() override;
  // The accumulated offset.
  [[nodiscard]] const glm::vec2& MaterialOffset() const { return _materialOffset; }

 private:
  // Advances the offset; a type outside the enumeration is an out-of-range error.
  void UpdateMaterialRepeat();

  glm::vec2 _materialOffset{0.0f, 0.0f};
};

}  // namespace vorn
