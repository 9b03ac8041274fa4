// VornIconManager: plain-colour icon textures and textures by resource path, each made once
// per world and cached; HTML colour strings; and three picture operations that return new
// textures the caller owns — a turn about the centre and resizes on the processor (three
// sampling modes) and through a render target. Depends on engine/render and
// VornTextureResources. Main thread only.
#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"

namespace vorn {

class VornIconManager {
 public:
  // Sampling of ResizeTexture.
  enum class ImageFilterMode { Nearest = 0, Biliner = 1, Average = 2 };

  // GetIcon(GetColorFromHtml(htmlString, fallback), 1, 1).
  [[nodiscard]] static std::shared_ptr<engine::Texture2D> GetIconFromHtmlColorString(
      std::string_view htmlString, const engine::Color& fallback = engine::Color::Black());
  // The cached width x height texture filled with the colour. Requests differing in any
  // channel or in size get different textures; a destroyed cached texture is made again.
  [[nodiscard]] static std::shared_ptr<engine::Texture2D> GetIcon(const engine::Color& color, int width, int height);
  // The cached texture of the resource at the path; a missing one is remembered as a 1 x 1
  // placeholder and never looked up again.
  [[nodiscard]] static std::shared_ptr<engine::Texture2D> GetIconAtPath(std::string_view path);

  // A new texture of the same size holding `tex` turned clockwise by `angle` degrees about its
  // centre (nearest pixel; 0 gives the same picture). Places that come from outside the source
  // are transparent black.
  [[nodiscard]] static std::shared_ptr<engine::Texture2D> Rotate(const engine::Texture2D& tex, float angle);
  // A new texture of round(size * pScale) (halves to even) sampled on the processor. A scale
  // that leaves no pixel is an invalid-argument error naming pScale.
  [[nodiscard]] static std::shared_ptr<engine::Texture2D> ResizeTexture(const engine::Texture2D& pSource,
                                                                        ImageFilterMode pFilterMode, float pScale);
  // A new newWidth x newHeight texture copied through a render target with point sampling
  // (the source's filter mode is set to point and stays so).
  [[nodiscard]] static std::shared_ptr<engine::Texture2D> Resize(engine::Texture2D& source, int newWidth,
                                                                 int newHeight);

  // The colour of an HTML colour string: #RGB, #RGBA, #RRGGBB, #RRGGBBAA (hex digits in either
  // case) or a colour name ("red", "teal", ...); the fallback for any other text.
  [[nodiscard]] static engine::Color GetColorFromHtml(std::string_view htmlString,
                                                      const engine::Color& fallback = engine::Color::Black());
};

}  // namespace vorn
