// GlRenderer: the frame — per-camera passes in depth order into the screen framebuffer or a
// camera's target texture, the UI on top, the copy to the window — and pixel read-back.
// Depends on GlFunctions, engine/render. Main thread only, context current.
#include "engine/backend/GlRenderer.h"

#include <algorithm>
#include <cstring>

#include "engine/backend/GlShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"

namespace engine {

// Each frame goes through one path: Render makes the context current, sizes _screen, runs
// DrawCamera per camera, adds the UI and then blits and swaps, or just flushes. A camera with a
// target texture is diverted to DrawToTexture, which draws into _offscreenCamera and copies the
// pixels back to CPU memory. DrawCamera clears by the camera's flags, then draws surfaces before
// particles, so the particles can be tested against the surfaces' depth. Passes share the GL
// binding and depth-mask state, so whoever switches framebuffer or viewport must set it again for
// the next pass. ReadPixels depends on _screen still holding the last picture.
std::unique_ptr<IRenderBackend> CreateGlRenderBackend(std::shared_ptr<GlWindow> window, GlRenderOptions options) {
  return std::make_unique<GlRenderer>(std::move(window), options);
}

// An unchanged size returns early and keeps both the contents and the current binding, while a
// rebuild leaves the new framebuffer bound with undefined contents. Callers therefore bind fbo
// themselves afterwards and clear what they need.
void GlTarget::Ensure(int w, int h) {
  if (fbo != 0 && w == width && h == height) return;
  Release();
  width = w;
  height = h;
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &color);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
}

// GlTarget has no destructor, so its owner must call this while the context is current. Zeroing
// the names makes a second call do nothing and makes the next Ensure rebuild.
void GlTarget::Release() {
  if (fbo == 0) return;
  glDeleteFramebuffers(1, &fbo);
  glDeleteRenderbuffers(1, &color);
  glDeleteRenderbuffers(1, &depth);
  fbo = color = depth = 0;
  width = height = 0;
}

// The context must already be current and its functions loaded: _resources and the three programs
// make GL calls in the member initialisation, before this body runs. A shader error thrown there
// leaves no renderer behind.
GlRenderer::GlRenderer(std::shared_ptr<GlWindow> window, GlRenderOptions options)
    : _window(std::move(window)),
      _options(options),
      _surface(glsl::kSurfaceVertex, glsl::kSurfaceFragment),
      _particles(glsl::kParticleVertex, glsl::kParticleFragment),
      _ui(glsl::kUiVertex, glsl::kUiFragment) {
  glGenVertexArrays(1, &_dynamicVao);
  glGenBuffers(1, &_dynamicVbo);
  glGenTextures(1, &_atlasTexture);
  glBindTexture(GL_TEXTURE_2D, _atlasTexture);
  // A new texture's default minifying filter expects mipmaps. Without this setting an atlas that
  // has just level 0 would count as incomplete and not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlRenderer::~GlRenderer() {
  // Another context may be current by now, and GL names belong to their own context. The call also
  // covers the members destroyed after this body, _resources and the programs among them; _window
  // is declared first, so it is released last.
  _window->MakeCurrent();
  _screen.Release();
  _offscreenCamera.Release();
  glDeleteTextures(1, &_atlasTexture);
  glDeleteBuffers(1, &_dynamicVbo);
  glDeleteVertexArrays(1, &_dynamicVao);
}

// The first directional light in the list wins and later ones are ignored. With none, the colour
// stays zero and just the ambient term remains. Intensity scales the colour without a clamp: (1,
// 0.5, 0) at intensity 2 becomes (2, 1, 0).
GlRenderer::Lighting GlRenderer::CollectLighting(const RenderWorld& world) {
  Lighting l;
  const Color a = world.AmbientLight();
  l.ambient = {a.r, a.g, a.b};
  for (const Light* light : world.Lights()) {
    if (light->type() != LightType::Directional) continue;
    // The light shines along its forward axis; shading wants the way back to it.
    l.direction = -glm::normalize(light->transform().Forward());
    const Color c = light->color();
    l.color = glm::vec3(c.r, c.g, c.b) * light->intensity();
    break;
  }
  return l;
}

void GlRenderer::Render(const RenderWorld& world) {
  _window->MakeCurrent();
  _resources.BeginFrame();
  // A world reporting a 0 by 0 screen still gets a 1 by 1 target, since a framebuffer with empty
  // attachments is not complete.
  const int width = std::max(1, world.ScreenWidth()), height = std::max(1, world.ScreenHeight());
  _screen.Ensure(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, _screen.fbo);
  glViewport(0, 0, width, height);
  // glClear obeys the depth mask, so a mask left off by earlier drawing would leave old depth
  // values in place.
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (Camera* camera : world.CamerasInRenderOrder()) {
    if (camera->targetTexture()) {
      DrawToTexture(world, *camera);
      // DrawToTexture leaves its own framebuffer and viewport set; without these two lines the
      // next screen camera would draw into the off-screen target.
      glBindFramebuffer(GL_FRAMEBUFFER, _screen.fbo);
      glViewport(0, 0, width, height);
    } else {
      DrawCamera(world, *camera, true);
    }
  }
  DrawUi(width, height);
  _hasFrame = true;

  if (_options.present) {
    const glm::ivec2 drawable = _window->DrawableSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _screen.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The whole frame is stretched to the drawable size, so 1280x720 fills a 2560x1440 drawable
    // with linear filtering. Linear filtering is allowed for colour alone, not for depth.
    glBlitFramebuffer(0, 0, width, height, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _window->Swap();
  } else {
    // Nothing swaps an off-screen frame, and a driver may keep queueing every frame's commands
    // until something reads the pixels: the software rasterizer held 1.8 GB after one level, and
    // 1.2 GB with a flush every 30 frames. A flush per frame holds it at about 380 MB.
    glFlush();
  }
}

// Draws one camera without the UI, a swap or a resource frame step. A screen camera draws over
// what _screen already holds, apart from what its own clear flags wipe; a texture camera leaves
// _screen and _hasFrame untouched.
void GlRenderer::RenderCamera(const RenderWorld& world, Camera& camera) {
  _window->MakeCurrent();
  if (camera.targetTexture()) {
    DrawToTexture(world, camera);
    return;
  }
  const int width = std::max(1, world.ScreenWidth()), height = std::max(1, world.ScreenHeight());
  _screen.Ensure(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, _screen.fbo);
  glViewport(0, 0, width, height);
  DrawCamera(world, camera, true);
  _hasFrame = true;
}

void GlRenderer::DrawToTexture(const RenderWorld& world, Camera& camera) {
  RenderTexture& target = *camera.targetTexture();
  if (!target.IsCreated()) target.Create();
  // One target serves all texture cameras and is rebuilt whenever the requested size differs. That
  // works because the pixels are copied out before this method returns.
  _offscreenCamera.Ensure(target.Width(), target.Height());
  glBindFramebuffer(GL_FRAMEBUFFER, _offscreenCamera.fbo);
  glViewport(0, 0, target.Width(), target.Height());
  DrawCamera(world, camera, false);
  // GL rows run from the bottom, as the texture's store does.
  std::vector<uint8_t> pixels(static_cast<size_t>(target.Width()) * static_cast<size_t>(target.Height()) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Reading into client memory waits for the GPU to finish the pass. A 256x128 target yields
  // 131072 bytes.
  glReadPixels(0, 0, target.Width(), target.Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  target.WritePixels(pixels);
}

void GlRenderer::DrawCamera(const RenderWorld& world, const Camera& camera, bool toScreen) {
  const Color bg = camera.backgroundColor();
  switch (camera.clearFlags()) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
      // The screen is opaque whatever the colour's alpha; a texture keeps it for compositing.
      glClearColor(bg.r, bg.g, bg.b, toScreen ? 1.0f : bg.a);
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth:
      glDepthMask(GL_TRUE);
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  const Lighting lighting = CollectLighting(world);
  DrawSurfaces(world, camera, lighting);
  DrawParticles(world, camera);
}

// Gives nullopt until a screen frame has been drawn. GL hands rows over bottom first while Image
// wants the top row first, so they are copied in reverse: with height 3, output row 0 comes from
// read row 2.
std::optional<Image> GlRenderer::ReadPixels() {
  if (!_hasFrame || _screen.fbo == 0) return std::nullopt;
  _window->MakeCurrent();
  Image image;
  image.width = _screen.width;
  image.height = _screen.height;
  image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
  std::vector<uint8_t> bottomUp(image.rgba.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _screen.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  const size_t row = static_cast<size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(image.rgba.data() + static_cast<size_t>(y) * row,
                bottomUp.data() + static_cast<size_t>(image.height - 1 - y) * row, row);
  }
  // Starts at byte 3, the first pixel's alpha, and steps by 4, so the image is opaque whatever
  // alpha the draws left.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace engine
