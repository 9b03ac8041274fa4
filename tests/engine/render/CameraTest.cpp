// Camera conversions (world, viewport, screen), the main camera by tag, and per-frame
// visibility of renderers against the camera frustums.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Places cameras and primitives at chosen positions and compares the results with values worked
// out by hand. The conversions answer directly from the camera's placement and the resolution, so
// those tests need no frame. Visibility is different: it is settled when a frame renders, so these
// tests change the scene, call Step and then read the flags, events or lists. Captures likewise
// show the last rendered frame. The constant is the tangent of half the vertical view angle: at
// distance d the view reaches d * kTan30 above and below its axis.
constexpr float kTan30 = 0.577350269f;

class CameraTest : public testing::TestWorld {
 protected:
  Camera& MakeCamera(const glm::vec3& position, const glm::vec3& euler = {0, 0, 0}, const std::string& tag = "") {
    GameObject& go = GameObject::Create("Camera");
    // Without a tag argument the object keeps the tag it was created with, so the camera does not
    // count as a main camera.
    if (!tag.empty()) go.SetTag(tag);
    go.transform().SetPosition(position);
    go.transform().SetEulerAngles(euler);
    return go.AddComponent<Camera>();
  }
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct ScreenCase {
  const char* name;
  glm::vec3 cameraPosition;
  glm::vec3 cameraEuler;
  glm::vec3 world;
  glm::vec3 screen;  // pixels on 1280x720, z = distance in front
};

TEST_F(CameraTest, WorldToScreenPointMapsKnownPoints) {
  // Screen y grows upward from the bottom edge. At distance 10 the view's half height is 10 *
  // 0.577 = 5.77, which lands on pixel 720; the half width is that times 1280/720, about 10.26,
  // which lands on 1280. The camera turned to +X stands at x = 5, so a point at x = 12 is 7 in
  // front of it.
  const std::vector<ScreenCase> cases = {
      {"straight ahead is the centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {640, 360, 10}},
      {"top edge of the vertical view", {0, 0, 0}, {0, 0, 0}, {0, 10 * kTan30, 10}, {640, 720, 10}},
      {"bottom edge", {0, 0, 0}, {0, 0, 0}, {0, -4 * kTan30, 4}, {640, 0, 4}},
      {"right edge (aspect widens x)", {0, 0, 0}, {0, 0, 0}, {10 * kTan30 * 1280.0f / 720.0f, 0, 10}, {1280, 360, 10}},
      {"camera turned to +X, moved", {5, 2, -3}, {0, 90, 0}, {12, 2, -3}, {640, 360, 7}},
      {"camera pitched down 90 looks at -Y", {0, 10, 0}, {90, 0, 0}, {0, 0, 0}, {640, 360, 10}},
      {"behind the camera has negative depth", {0, 0, 0}, {0, 0, 0}, {0, 0, -5}, {640, 360, -5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Camera& cam = MakeCamera(c.cameraPosition, c.cameraEuler);
    ExpectNear(cam.WorldToScreenPoint(c.world), c.screen, 1e-2f);
  }
}

TEST_F(CameraTest, ScreenToWorldPointInvertsWorldToScreenPoint) {
  // Turning about all three axes at once makes a wrong rotation order or sign show up in the round
  // trip.
  Camera& perspective = MakeCamera({1, 2, 3}, {20, 35, 10});
  Camera& ortho = MakeCamera({-4, 1, 0}, {0, -60, 0});
  ortho.SetOrthographic(true);
  ortho.SetOrthographicSize(3);
  for (Camera* cam : {&perspective, &ortho}) {
    // The point (3, -2, 8) lies about 2 units behind the orthographic camera, so the inverse is
    // also checked for a negative depth.
    for (const glm::vec3& p : {glm::vec3(0, 0, 20), glm::vec3(3, -2, 8), glm::vec3(-7, 5, 40)}) {
      SCOPED_TRACE(cam->orthographic() ? "orthographic" : "perspective");
      const glm::vec3 screen = cam->WorldToScreenPoint(p);
      // The tolerance grows with depth, since a small error in pixels becomes a larger one in
      // world units further away: at depth 20 it is 0.021.
      ExpectNear(cam->ScreenToWorldPoint(screen), p, 1e-3f * (1 + std::abs(screen.z)));
    }
  }
}

TEST_F(CameraTest, ViewportAndRayFollowTheScreenAndTargetSize) {
  Screen::SetResolution(800, 600);
  Camera& cam = MakeCamera({0, 0, 0});
  EXPECT_EQ(cam.pixelWidth(), 800);
  EXPECT_FLOAT_EQ(cam.aspect(), 800.0f / 600.0f);
  // Viewport coordinates run from 0 to 1, so the top edge is y = 1 at any resolution, and z stays
  // a distance in world units.
  ExpectNear(cam.WorldToViewportPoint({0, 3 * kTan30, 3}), {0.5f, 1.0f, 3}, 1e-4f);

  // This is the middle of the top edge on 800x600. The z of 0 does not put the origin at the
  // camera itself; the ray starts on the near plane.
  const Ray ray = cam.ScreenPointToRay({400, 600, 0});
  EXPECT_NEAR(ray.origin.z, cam.nearClipPlane(), 1e-4f);
  // Through the top edge: 30 degrees above the view axis.
  EXPECT_NEAR(ray.direction.y / ray.direction.z, kTan30, 1e-4f);
  EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  MakeCamera({0, 0, 0});  // untagged: never main
  Camera& first = MakeCamera({0, 0, 0}, {}, "MainCamera");
  Camera& second = MakeCamera({0, 0, 0}, {}, "MainCamera");
  EXPECT_EQ(Camera::main(), &first);

  first.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  // Re-enabling puts it after the others in enable order.
  first.SetEnabled(true);
  // The order is now second, first, so second stays the main camera although first is enabled
  // again.
  EXPECT_EQ(Camera::main(), &second);
  second.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &first);
  first.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, RenderersAreVisibleOnlyInsideAnEnabledCameraFrustum) {
  struct Case {
    const char* name;
    glm::vec3 position;
    bool visible;
  };
  // The box is 1 unit wide. At the left edge its centre is 0.4 outside the side plane, so its half
  // size of 0.5 still reaches in. At z = -0.6 it ends at -0.1, short of the near plane, and at
  // 1001 it begins at 1000.5, past the far plane.
  const std::vector<Case> cases = {
      {"ahead", {0, 0, 10}, true},
      {"behind", {0, 0, -10}, false},
      {"far right, outside the side planes", {100, 0, 10}, false},
      {"overlapping the left edge", {-10 * kTan30 * 1280.0f / 720.0f - 0.4f, 0, 10}, true},
      {"closer than the near plane", {0, 0, -0.6f}, false},
      {"beyond the far plane", {0, 0, 1001}, false},
  };
  Camera& cam = MakeCamera({0, 0, 0});
  std::vector<MeshRenderer*> renderers;
  for (const auto& c : cases) {
    GameObject& box = CreatePrimitive(PrimitiveType::Box, c.name);
    box.transform().SetPosition(c.position);
    renderers.push_back(box.GetComponent<MeshRenderer>());
  }
  for (auto* r : renderers) EXPECT_FALSE(r->IsVisible()) << "nothing is visible before the first render";
  Step();
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(renderers[i]->IsVisible(), cases[i].visible) << cases[i].name;

  // Without an enabled camera nothing is seen at the next render.
  cam.SetEnabled(false);
  Step();
  for (auto* r : renderers) EXPECT_FALSE(r->IsVisible());
}

TEST_F(CameraTest, VisibilityEventsFireOnChangeAndCullingMaskHides) {
  Camera& cam = MakeCamera({0, 0, 0});
  GameObject& box = CreatePrimitive(PrimitiveType::Sphere);
  box.transform().SetPosition({0, 0, 5});
  auto& r = *box.GetComponent<MeshRenderer>();
  int appeared = 0, vanished = 0;
  r.BecameVisible().Add([&] { ++appeared; });
  r.BecameInvisible().Add([&] { ++vanished; });
  // Two frames with an unchanged scene: the event belongs to the change, so the second frame must
  // not raise it again.
  Step(2);
  EXPECT_EQ(appeared, 1);
  EXPECT_EQ(vanished, 0);
  box.transform().SetPosition({0, 0, -5});
  Step(2);
  EXPECT_EQ(vanished, 1);

  // The sphere goes back in front of the camera, so position no longer hides it. Its layer is 8
  // and the mask has every bit set but bit 8, which leaves the mask as the one reason for it to
  // stay invisible.
  box.transform().SetPosition({0, 0, 5});
  box.SetLayer(8);
  cam.SetCullingMask(~(1u << 8));
  Step();
  EXPECT_FALSE(r.IsVisible());
  EXPECT_TRUE(world->System<RenderWorld>().VisibleRenderers(cam).empty());
}

// Records what the render step handed over.
class RecordingBackend : public IRenderBackend {
 public:
  void Render(const RenderWorld& world) override {
    ++frames;
    // Reads the list for the first camera while the frame is being rendered. at(0) throws if there
    // is no camera, so a test using this backend needs one in the world.
    visibleAtRender = world.VisibleRenderers(*world.Cameras().at(0)).size();
  }
  void RenderCamera(const RenderWorld& /*world*/, Camera& /*camera*/) override {}
  std::optional<Image> ReadPixels() override { return std::nullopt; }
  int frames = 0;
  size_t visibleAtRender = 0;
};

TEST_F(CameraTest, BackendDrawsAfterVisibilityAndHeadlessCapturesAreNeutral) {
  Camera& cam = MakeCamera({0, 0, 0}, {}, "MainCamera");
  cam.SetBackgroundColor(Color::Red());
  CreatePrimitive(PrimitiveType::Box).transform().SetPosition({0, 0, 4});
  auto& rw = world->System<RenderWorld>();

  Screen::SetResolution(64, 32);
  Step();
  const auto shot = rw.Screenshot();
  ASSERT_TRUE(shot.has_value());
  EXPECT_EQ(shot->width, 64);
  EXPECT_EQ(shot->height, 32);
  // The first pixel is the background colour, full red and no green.
  EXPECT_EQ(shot->rgba[0], 255);
  EXPECT_EQ(shot->rgba[1], 0);

  auto target = std::make_shared<RenderTexture>(8, 8);
  cam.SetTargetTexture(target);
  cam.Render();
  // The box stands in front of the centre of the view, yet this central pixel is the background
  // red: a headless capture fills in the background and draws no geometry.
  EXPECT_EQ(target->GetPixel(3, 3).r, 1.0f);
  cam.SetTargetTexture(nullptr);

  auto backend = std::make_unique<RecordingBackend>();
  // The reference is taken before the move, because the pointer is empty afterwards. It stays
  // usable while the render world holds the backend.
  RecordingBackend& recorder = *backend;
  rw.SetBackend(std::move(backend));
  Step(2);
  EXPECT_EQ(recorder.frames, 2);
  EXPECT_EQ(recorder.visibleAtRender, 1u);
  EXPECT_THROW(Screen::SetResolution(0, 10), std::invalid_argument);
}

// The headless frame's pixels are made when read: they must still be those of the last
// rendered frame, whatever changed since, and there is no capture before a first frame.
TEST_F(CameraTest, HeadlessCaptureIsTheLastRenderedFrameNotTheStateSince) {
  Camera& cam = MakeCamera({0, 0, 0}, {}, "MainCamera");
  auto& rw = world->System<RenderWorld>();
  rw.SetBackend(nullptr);
  EXPECT_FALSE(rw.Screenshot().has_value());

  cam.SetBackgroundColor(Color::Red());
  Screen::SetResolution(64, 32);
  Step();
  // Colour and resolution change after the frame with no Step in between, so the capture must
  // still be 64x32 and red.
  cam.SetBackgroundColor(Color::Blue());
  Screen::SetResolution(16, 8);
  const auto shot = rw.Screenshot();
  ASSERT_TRUE(shot.has_value());
  ASSERT_TRUE(shot->IsValid());
  EXPECT_EQ(shot->width, 64);
  EXPECT_EQ(shot->height, 32);
  const uint8_t red[4] = {255, 0, 0, 255};
  // Pixels are four bytes in the order red, green, blue, alpha, so i % 4 selects the channel.
  for (size_t i = 0; i < shot->rgba.size(); ++i) ASSERT_EQ(shot->rgba[i], red[i % 4]) << "byte " << i;

  Step();
  const auto next = rw.Screenshot();
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->width, 16);
  EXPECT_EQ(next->height, 8);
  // 16 * 8 * 4 gives 512 bytes. The last pixel fills 508 to 511, so size - 4 is its red and size -
  // 2 its blue.
  EXPECT_EQ(next->rgba.back(), 255);
  EXPECT_EQ(next->rgba[next->rgba.size() - 2], 255);  // blue of the last pixel
  EXPECT_EQ(next->rgba[next->rgba.size() - 4], 0);
}

}  // namespace
}  // namespace engine
