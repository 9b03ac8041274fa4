// BackendTestScene: the scene builder and its three small behaviours. Depends on
// engine/render, engine/ui, engine/audio, engine/input. Main thread only.
#include "content/testscene/BackendTestScene.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"

namespace content {
namespace {

using engine::Color;

// The colour of the plain UI image the window test samples.
constexpr Color kImageColor{1.0f, 0.0f, 1.0f, 1.0f};

// Turns its object about the y axis at 45 degrees a second, a full turn in 8 seconds. Scaling by
// the frame time keeps that speed at any frame rate: a 0.02 s frame turns it by 0.9 degrees.
class Spinner : public engine::Behaviour {
 public:
  void Update() override { transform().Rotate(glm::vec3(0.0f, 45.0f * engine::Time::DeltaTime(), 0.0f)); }
};

// A short sine beep with a soft attack and release, so it never clicks.
std::shared_ptr<engine::AudioClip> MakeBeep() {
  constexpr int kRate = 48000;
  // 8000 frames, a sixth of a second, which holds 110 whole cycles of the 660 Hz tone.
  constexpr int kFrames = kRate / 6;
  std::vector<float> samples(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The product of a 480-frame (10 ms) rise and a 2400-frame (50 ms) fall, each capped at 1 so
    // the peak stays within 0.3. Frame 0 gives 0, frame 240 gives 0.5, frames 480 to 5600 give 1,
    // frame 6800 gives 0.5 and the last one, 7999, gives 1/2400.
    const float envelope =
        std::min(1.0f, static_cast<float>(i) / 480.0f) * std::min(1.0f, static_cast<float>(kFrames - i) / 2400.0f);
    samples[static_cast<size_t>(i)] = 0.3f * envelope * std::sin(2.0f * std::numbers::pi_v<float> * 660.0f * t);
  }
  // With one channel a frame is one sample, so the vector's length is also the clip's length in
  // frames. The buffer is moved out and must not be read after this.
  return engine::AudioClip::Create("Beep", std::move(samples), 1, kRate);
}

// Needs a MeshRenderer on the same object, which Primitive relies on as well. The AudioSource is
// optional: without one a press still recolours the object and logs the pointer, only silently.
class Controls : public engine::Behaviour {
 public:
  // Synthesised once and kept, so a press only plays the clip and never rebuilds its 8000 samples.
  void Awake() override { _beep = MakeBeep(); }
  void Update() override {
    const glm::vec3 move(engine::Input::GetAxis("Horizontal"), engine::Input::GetAxis("Vertical"), 0.0f);
    // Up to 2 units a second along x and along y, with z left alone. The two axes are not
    // normalised together, so full input on both moves the object at about 2.8 units a second.
    transform().SetPosition(transform().Position() + move * (2.0f * engine::Time::DeltaTime()));
    if (engine::Input::GetMouseButtonDown(0) || engine::Input::GetKeyDown(engine::KeyCode::Space)) {
      // Wraps below 1: five presses reach 0.85 and the sixth gives 0.02, not 1.02. This keeps red
      // within 0.3 to 1.0 and green within 0.4 to 0.9; the first press, at 0.17, gives about 0.42
      // and 0.82.
      _hue = std::fmod(_hue + 0.17f, 1.0f);
      auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
      renderer->material().SetColor({0.3f + 0.7f * _hue, 0.9f - 0.5f * _hue, 0.4f, 1.0f});
      if (auto* source = gameObject().GetComponent<engine::AudioSource>()) source->PlayOneShot(_beep);
      engine::Log::Info(fmt::format("BackendTestScene: pointer at ({:.0f}, {:.0f})", engine::Input::mousePosition().x,
                                    engine::Input::mousePosition().y));
    }
  }

 private:
  std::shared_ptr<engine::AudioClip> _beep;
  float _hue = 0.0f;
};

// Logs the plain image's screen rectangle once the screen has its real size.
class ImageReport : public engine::Behaviour {
 public:
  void Start() override {
    // Corners 0 and 2 are diagonal opposites, so their difference is the width and height. Read in
    // Start rather than while BuildUi is still placing things, because the result depends on the
    // final canvas size.
    const auto corners = gameObject().GetComponent<engine::ui::Image>()->rectTransform().WorldCorners();
    // The colour comes from the same constant BuildUi paints with, so the logged and the drawn
    // colour change together. The wording and field order are what a reader of the log has to
    // parse.
    engine::Log::Info(fmt::format("BackendTestScene: image rect {:.0f} {:.0f} {:.0f} {:.0f} colour {} {} {}",
                                  corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y,
                                  engine::ChannelToByte(kImageColor.r), engine::ChannelToByte(kImageColor.g),
                                  engine::ChannelToByte(kImageColor.b)));
  }
};

// Returns the live object, so callers can chain AddComponent or go on to scale it.
engine::GameObject& Primitive(engine::PrimitiveType type, const glm::vec3& position, const Color& color) {
  engine::GameObject& go = engine::CreatePrimitive(type);
  go.transform().SetPosition(position);
  go.GetComponent<engine::MeshRenderer>()->material().SetColor(color);
  return go;
}

// A white ring on transparent ground, for the radially filled image.
std::shared_ptr<engine::ui::Sprite> RingSprite() {
  constexpr int kSize = 64;
  auto texture = std::make_shared<engine::Texture2D>(kSize, kSize, "Ring");
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // The centre is 31.5 because pixel indices run from 0 to 63. Pixel (60, 31) lies about 28.5
      // away and is white, (31, 31) about 0.7 away and is clear. The outermost rows and columns
      // are at least 31.5 away, so the ring never touches the texture's edge.
      const float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f);
      texture->SetPixel(x, y, d > 20.0f && d < 31.0f ? Color::White() : Color::Clear());
    }
  }
  texture->Apply();
  return engine::ui::Sprite::Create(texture, {0, 0, kSize, kSize});
}

// Each element has both anchors and its pivot on one screen corner. The size delta is then the
// element's real size, and the position is the gap between the two corners, so the layout holds at
// any screen size.
void BuildUi() {
  using namespace engine::ui;
  engine::GameObject& canvasObject = UiObject::Create("Canvas");
  canvasObject.AddComponent<Canvas>();
  engine::Transform* canvas = &canvasObject.transform();

  engine::GameObject& image = UiObject::Create("Image", canvas);
  RectTransform& imageRect = UiObject::Rect(image);
  imageRect.SetAnchorMin({0, 0});
  imageRect.SetAnchorMax({0, 0});
  imageRect.SetPivot({0, 0});
  imageRect.SetSizeDelta({220, 120});
  // The image covers 40 to 260 across and 40 to 160 up, in canvas units from the bottom left.
  imageRect.SetAnchoredPosition({40, 40});
  image.AddComponent<Image>().SetColor(kImageColor);
  image.AddComponent<ImageReport>();

  engine::GameObject& ring = UiObject::Create("Ring", canvas);
  RectTransform& ringRect = UiObject::Rect(ring);
  ringRect.SetAnchorMin({1, 0});
  ringRect.SetAnchorMax({1, 0});
  ringRect.SetPivot({1, 0});
  ringRect.SetSizeDelta({128, 128});
  // Negative x moves inward from the right edge.
  ringRect.SetAnchoredPosition({-40, 40});
  auto& ringImage = ring.AddComponent<Image>();
  ringImage.SetSprite(RingSprite());
  ringImage.SetType(Image::Type::Filled);
  ringImage.SetFillMethod(Image::FillMethod::Radial360);
  // Shows 252 of the 360 degrees; the remaining gap makes a wrongly drawn full ring easy to tell
  // apart.
  ringImage.SetFillAmount(0.7f);
  ringImage.SetColor(Color::Yellow());

  engine::GameObject& label = UiObject::Create("Title", canvas);
  RectTransform& labelRect = UiObject::Rect(label);
  labelRect.SetAnchorMin({0, 1});
  labelRect.SetAnchorMax({0, 1});
  labelRect.SetPivot({0, 1});
  labelRect.SetSizeDelta({600, 80});
  labelRect.SetAnchoredPosition({40, -30});
  auto& text = label.AddComponent<Text>();
  text.SetText("Проверка");
  text.SetFontSize(56);
  text.SetColor(Color::White());
}

void Build() {
  engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject.SetTag(engine::Camera::kMainCameraTag);
  cameraObject.transform().SetPosition({0.0f, 2.0f, -7.0f});
  // Must follow SetPosition, since the direction is worked out from where the camera stands: 1.5
  // down over 7 forward, about 12 degrees below level.
  cameraObject.transform().LookAt(glm::vec3(0.0f, 0.5f, 0.0f));
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.SetFieldOfView(55.0f);
  camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera.SetBackgroundColor({0.11f, 0.16f, 0.27f, 1.0f});
  cameraObject.AddComponent<engine::AudioListener>();

  engine::GameObject& sun = engine::GameObject::Create("Directional Light");
  sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
  sun.AddComponent<engine::Light>().SetType(engine::LightType::Directional);

  Primitive(engine::PrimitiveType::Box, {-2.2f, 0.5f, 0.0f}, {0.9f, 0.25f, 0.2f, 1.0f}).AddComponent<Spinner>();
  engine::GameObject& sphere = Primitive(engine::PrimitiveType::Sphere, {0.0f, 0.6f, 0.0f}, {0.2f, 0.75f, 0.3f, 1.0f});
  sphere.transform().SetLocalScale(glm::vec3(1.3f));
  // Gives Controls a source to play the beep through.
  sphere.AddComponent<engine::AudioSource>();
  sphere.AddComponent<Controls>();
  Primitive(engine::PrimitiveType::Capsule, {2.2f, 1.0f, 0.0f}, {0.25f, 0.45f, 0.95f, 1.0f});
  engine::GameObject& ground =
      Primitive(engine::PrimitiveType::Plane, {0.0f, -0.5f, 2.0f}, {0.45f, 0.42f, 0.38f, 1.0f});
  ground.transform().SetLocalScale({0.8f, 1.0f, 0.5f});

  engine::GameObject& fountain = engine::GameObject::Create("Fountain");
  fountain.transform().SetPosition({3.6f, 0.0f, 1.5f});
  // Tips the local z axis from forward to straight up.
  fountain.transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
  auto& particles = fountain.AddComponent<engine::ParticleSystem>();
  particles.main().startLifetime = 1.2f;
  particles.main().startSpeed = engine::ParticleRange(2.0f, 3.0f);
  particles.main().startSize = 0.25f;
  particles.main().startColor = {1.0f, 0.8f, 0.3f, 0.9f};
  particles.main().gravityModifier = 0.4f;
  particles.main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
  // With a lifetime of 1.2 s, about 36 particles are alive once the fountain has settled.
  particles.emission().rateOverTime = 30.0f;
  particles.shape().angle = 15.0f;
  particles.shape().radius = 0.1f;

  BuildUi();
}

}  // namespace

void RegisterBackendTestScene() {
  static bool done = false;
  if (done) return;
  done = true;
  // The scene argument is dropped because Build creates its objects without naming a scene.
  engine::SceneRegistry::Register(kBackendTestScene, "Scenes/", [](engine::Scene) { Build(); });
}

}  // namespace content
