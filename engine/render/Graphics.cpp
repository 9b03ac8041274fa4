// Graphics: the CPU blit, sampling each destination pixel centre in the source.
// Depends on Texture and RenderTexture. Main thread only.
#include "engine/render/Graphics.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {

void Graphics::Blit(const Texture& source, RenderTexture& dest) {
  dest.Create();
  const float w = static_cast<float>(dest.Width()), h = static_cast<float>(dest.Height());
  for (int y = 0; y < dest.Height(); ++y) {
    const float v = (static_cast<float>(y) + 0.5f) / h;
    for (int x = 0; x < dest.Width(); ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / w;
      dest.SetPixel(x, y, source.SampleWith(u, v, source.filterMode(), TextureWrapMode::Clamp));
    }
  }
  dest.MarkChanged();
}

}  // namespace engine
