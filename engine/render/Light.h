// Light: a light source the backend shades with (directional lights are what the game
// uses; point and spot carry range and angle for completeness). Registered with the
// RenderWorld while enabled. Depends on engine/core Behaviour. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
 public:
  [[nodiscard]] LightType type() const { return _type; }
  void SetType(LightType type) { _type = type; }
  [[nodiscard]] const Color& color() const { return _color; }
  void SetColor(const Color& color) { _color = color; }
  [[nodiscard]] float intensity() const { return _intensity; }
  void SetIntensity(float intensity) { _intensity = intensity; }
  // Reach of point and spot lights in world units.
  [[nodiscard]] float range() const { return _range; }
  void SetRange(float range) { _range = range; }
  // Full cone angle of spot lights in degrees.
  [[nodiscard]] float spotAngle() const { return _spotAngle; }
  void SetSpotAngle(float degrees) { _spotAngle = degrees; }
  [[nodiscard]] LightShadows shadows() const { return _shadows; }
  void SetShadows(LightShadows shadows) { _shadows = shadows; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  LightType _type = LightType::Directional;
  Color _color = Color::White();
  float _intensity = 1.0f;
  float _range = 10.0f;
  float _spotAngle = 30.0f;
  LightShadows _shadows = LightShadows::None;
};

}  // namespace engine
