// VornSplashScreenController: the simpler splash view: creates the loading window from its
// template and tells start-up that the splash is up. VornStartSplashController, beside it,
// only holds the splash camera. Depends on VornGameSettings and engine/core Templates.
// Main thread only.
#pragma once

#include <memory>

#include "core/settings/VornGameSettingsSo.h"
#include "engine/core/Component.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"

namespace vorn {

class VornSplashScreenController : public engine::Behaviour {
 public:
  // Designer values; only prefabWindowLoaded is used.
  std::shared_ptr<VornGameSettingsSo> settingsSo;
  engine::Ref<engine::Camera> splashScreenCamera;
  engine::TemplateRef prefabWindowLoaded;

  // Creates the loading window (no parent) and marks the splash as loaded.
  void Start() override;
};

class VornStartSplashController : public engine::Behaviour {
 public:
  // Designer value: the splash background.
  engine::Ref<engine::ui::Image> backgroud;

  // Stores the camera.
  void SetupCamera(engine::Camera& camera) { _splashScreenCamera = &camera; }
  // Does nothing.
  void Play() {}
  // The stored camera, or null.
  [[nodiscard]] engine::Camera* SplashScreenCamera() const { return _splashScreenCamera.Get(); }

 private:
  engine::Ref<engine::Camera> _splashScreenCamera;
};

}  // namespace vorn
