// Tests of the OpenGL renderer, off-screen through SDL's off-screen driver: a known scene is
// drawn and read back. Skipped (with the reason) where no OpenGL context can be had.
#include <gtest/gtest.h>

#include "engine/backend/BackendError.h"
#include "engine/backend/GlRenderBackend.h"
#include "engine/backend/GlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiObject.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

constexpr int kWidth = 160, kHeight = 120;
const Color kBackground{0.2f, 0.4f, 0.6f, 1.0f};

class GlRendererTest : public testing::TestWorld {
 protected:
  void SetUp() override {
    try {
      auto video = SdlVideo::Open(SdlVideo::Driver::Offscreen);
      window = GlWindow::Create(video, {.width = kWidth, .height = kHeight, .hidden = true, .vsync = false});
    } catch (const BackendError& e) {
      GTEST_SKIP() << "no OpenGL context off-screen: " << e.what();
    }
    Screen::SetResolution(kWidth, kHeight);
    world->System<RenderWorld>().SetBackend(CreateGlRenderBackend(window, {.present = false}));
    GameObject& cam = GameObject::Create("Camera");
    cam.SetTag(Camera::kMainCameraTag);
    cam.transform().SetPosition({0, 0, -3});
    camera = &cam.AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(kBackground);
  }

  // The pixel (x from the left, y from the top) of the last frame.
  std::array<int, 3> Pixel(const Image& image, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
  }

  Image Frame() {
    Step();
    auto image = world->System<RenderWorld>().Screenshot();
    EXPECT_TRUE(image);
    return image ? *image : Image{};
  }

  static void ExpectNear(std::array<int, 3> got, std::array<int, 3> want, int tolerance, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << " channel " << i;
  }

  std::shared_ptr<GlWindow> window;
  Camera* camera = nullptr;
};

TEST_F(GlRendererTest, ALitSphereFacingTheLightIsBrightOnTheBackground) {
  GameObject& sphere = CreatePrimitive(PrimitiveType::Sphere);
  sphere.GetComponent<MeshRenderer>()->material().SetColor({1.0f, 0.0f, 0.0f, 1.0f});
  GameObject& sun = GameObject::Create("Sun");
  sun.transform().LookAt({0, 0, 1});  // shines along +Z, as the camera looks
  sun.AddComponent<Light>();
  const Image frame = Frame();
  ASSERT_EQ(frame.width, kWidth);
  ASSERT_EQ(frame.height, kHeight);
  // Corners show the background; the sphere's middle faces both camera and light, so it
  // shows its front faces fully lit (culling the wrong side would leave it dark).
  ExpectNear(Pixel(frame, 2, 2), {51, 102, 153}, 2, "corner");
  const auto centre = Pixel(frame, kWidth / 2, kHeight / 2);
  EXPECT_GT(centre[0], 230);
  EXPECT_LT(centre[1], 90);  // red, plus a little white highlight at most
}

TEST_F(GlRendererTest, TextureOffsetAndScaleMoveTheTexture) {
  // A quad filling the view, unlit, with a two-texel texture: red left, green right.
  GameObject& quad = CreatePrimitive(PrimitiveType::Quad);
  quad.transform().SetLocalScale({8, 8, 1});
  auto texture = std::make_shared<Texture2D>(2, 1);
  texture->SetPixel(0, 0, Color::Red());
  texture->SetPixel(1, 0, Color::Green());
  texture->SetFilterMode(FilterMode::Point);
  texture->Apply();
  Material& m = quad.GetComponent<MeshRenderer>()->material();
  m.SetShader("Unlit");
  m.SetMainTexture(texture);
  Image frame = Frame();
  ExpectNear(Pixel(frame, 20, kHeight / 2), {255, 0, 0}, 1, "left");
  ExpectNear(Pixel(frame, kWidth - 20, kHeight / 2), {0, 255, 0}, 1, "right");
  m.SetMainTextureOffset({0.5f, 0.0f});
  frame = Frame();
  ExpectNear(Pixel(frame, 20, kHeight / 2), {0, 255, 0}, 1, "left after offset");
  m.SetMainTextureOffset({0.0f, 0.0f});
  m.SetMainTextureScale({0.5f, 1.0f});  // only the red texel is stretched over the quad
  frame = Frame();
  ExpectNear(Pixel(frame, kWidth - 20, kHeight / 2), {255, 0, 0}, 1, "right after scale");
}

TEST_F(GlRendererTest, ChangedTexturePixelsAreUploadedAgain) {
  GameObject& quad = CreatePrimitive(PrimitiveType::Quad);
  quad.transform().SetLocalScale({8, 8, 1});
  auto texture = std::make_shared<Texture2D>(1, 1);
  texture->SetPixel(0, 0, Color::Blue());
  texture->Apply();
  Material& m = quad.GetComponent<MeshRenderer>()->material();
  m.SetShader("Unlit");
  m.SetMainTexture(texture);
  ExpectNear(Pixel(Frame(), kWidth / 2, kHeight / 2), {0, 0, 255}, 1, "before");
  texture->SetPixel(0, 0, Color::White());
  texture->Apply();
  ExpectNear(Pixel(Frame(), kWidth / 2, kHeight / 2), {255, 255, 255}, 1, "after Apply");
}

TEST_F(GlRendererTest, ACameraWithATargetTextureWritesItsPixelsBack) {
  auto target = std::make_shared<RenderTexture>(16, 8);
  GameObject& other = GameObject::Create("Texture camera");
  auto& textureCamera = other.AddComponent<Camera>();
  textureCamera.SetTargetTexture(target);
  textureCamera.SetClearFlags(CameraClearFlags::SolidColor);
  textureCamera.SetBackgroundColor(Color::Yellow());
  textureCamera.Render();
  const Color c = target->GetPixel(3, 5);
  EXPECT_NEAR(c.r, Color::Yellow().r, 0.01f);
  EXPECT_NEAR(c.g, Color::Yellow().g, 0.01f);
  EXPECT_NEAR(c.b, Color::Yellow().b, 0.01f);
  // The screen camera is unaffected.
  ExpectNear(Pixel(Frame(), 2, 2), {51, 102, 153}, 2, "screen");
}

TEST_F(GlRendererTest, TheCanvasIsDrawnOverTheSceneWhereItsRectSays) {
  GameObject& canvasObject = ui::UiObject::Create("Canvas");
  canvasObject.AddComponent<ui::Canvas>();
  GameObject& image = ui::UiObject::Create("Image", &canvasObject.transform());
  ui::RectTransform& r = ui::UiObject::Rect(image);
  r.SetAnchorMin({0, 0});
  r.SetAnchorMax({0, 0});
  r.SetPivot({0, 0});
  r.SetSizeDelta({40, 20});
  r.SetAnchoredPosition({10, 10});  // from the bottom-left corner
  image.AddComponent<ui::Image>().SetColor(Color::Magenta());
  const Image frame = Frame();
  // Rows of the image run from the top: the rect spans rows kHeight-30 .. kHeight-11.
  ExpectNear(Pixel(frame, 30, kHeight - 20), {255, 0, 255}, 1, "inside");
  ExpectNear(Pixel(frame, 30, kHeight - 35), {51, 102, 153}, 2, "above");
  ExpectNear(Pixel(frame, 55, kHeight - 20), {51, 102, 153}, 2, "right of it");
}

}  // namespace
}  // namespace engine
