// Graphics: CPU-side drawing helpers on textures (a full-target copy with scaling).
// Depends on Texture and RenderTexture. Main thread only.
#pragma once

namespace engine {

class Texture;
class RenderTexture;

class Graphics {
 public:
  // Copies source over the whole of dest, scaling it to dest's size with source's filter
  // mode (Point picks the nearest texel, otherwise bilinear). Creates dest when released.
  static void Blit(const Texture& source, RenderTexture& dest);
};

}  // namespace engine
