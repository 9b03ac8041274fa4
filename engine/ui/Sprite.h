// Sprite: a rectangle of a texture with a pivot, as UI images show it; loaded by name from
// <assets>/sprites/<name>.png. Depends on engine/render Texture2D. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine::ui {

class Sprite : public Object {
 public:
  // A sprite over `rect` (texture pixels, origin bottom-left) with a pivot in 0..1 of the rect.
  // A rect outside the texture is an out-of-range error; a null texture an invalid-argument one.
  [[nodiscard]] static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                                      Vec2 pivot = Vec2(0.5f, 0.5f), float pixelsPerUnit = 100.0f);
  // The whole of <assets>/sprites/<name>.png, one shared instance per name for the world's run.
  [[nodiscard]] static std::shared_ptr<Sprite> Load(const std::string& name);

  Sprite(std::string name, std::shared_ptr<Texture2D> texture, const Rect& rect, Vec2 pivot, float pixelsPerUnit);

  [[nodiscard]] const std::shared_ptr<Texture2D>& texture() const { return _texture; }
  [[nodiscard]] const Rect& rect() const { return _rect; }
  [[nodiscard]] Vec2 pivot() const { return _pivot; }
  [[nodiscard]] float pixelsPerUnit() const { return _pixelsPerUnit; }
  // The rect in texture coordinates (0..1), for drawing.
  [[nodiscard]] Rect uvRect() const;

 private:
  std::shared_ptr<Texture2D> _texture;
  Rect _rect;
  Vec2 _pivot;
  float _pixelsPerUnit;
};

}  // namespace engine::ui
