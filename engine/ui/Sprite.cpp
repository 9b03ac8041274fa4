// Sprite: creation, loading from PNG and the per-world cache.
// Depends on engine/render Texture2D, engine/core World and UiSystem. Main thread only.
#include "engine/ui/Sprite.h"

#include <fmt/format.h>

#include <filesystem>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

// Checks nothing itself; Create does the validation. It is public because std::make_shared has to
// reach it.
Sprite::Sprite(std::string name, std::shared_ptr<Texture2D> texture, const Rect& rect, Vec2 pivot, float pixelsPerUnit)
    : Object(std::move(name)),
      _texture(std::move(texture)),
      _rect(rect),
      _pivot(pivot),
      _pixelsPerUnit(pixelsPerUnit) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, Vec2 pivot,
                                       float pixelsPerUnit) {
  if (!texture) throw std::invalid_argument("Sprite::Create: the texture is null; load or make a texture first");
  // Touching the far edges is allowed: a 64x64 texture accepts (0, 0, 64, 64) but rejects (1, 0,
  // 64, 64), whose XMax is 65. Empty rects are refused too.
  if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
      rect.XMax() > static_cast<float>(texture->Width()) || rect.YMax() > static_cast<float>(texture->Height())) {
    throw std::out_of_range(fmt::format("rect: ({}, {}, {}, {}) does not lie inside the {}x{} texture '{}'", rect.x,
                                        rect.y, rect.width, rect.height, texture->Width(), texture->Height(),
                                        texture->Name()));
  }
  // Copied while `texture` still owns the object, since the next line gives that ownership away.
  std::string name = texture->Name();
  return std::make_shared<Sprite>(std::move(name), std::move(texture), rect, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& name) {
  UiSystem& ui = UiSystem::Current();
  // A repeated name returns the shared instance without touching the file again.
  if (auto cached = ui.CachedSprite(name)) return cached;
  const std::filesystem::path path =
      std::filesystem::path(World::Current().Options().assetsDir) / "sprites" / (name + ".png");
  // The 1x1 size is only a start; the width and height used for the rect below must be read after
  // the image file has been loaded.
  auto texture = std::make_shared<Texture2D>(1, 1, name);
  texture->LoadImageFile(path.string());
  auto sprite =
      Create(texture, Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())});
  // Stored last, so an exception from loading or Create leaves no entry and the next Load of that
  // name tries again.
  ui.CacheSprite(name, sprite);
  return sprite;
}

// Divides pixels by the texture's current size: a rect (32, 0, 32, 64) in a 128x64 texture becomes
// (0.25, 0, 0.25, 1). The texture must not be null.
Rect Sprite::uvRect() const {
  const float w = static_cast<float>(_texture->Width());
  const float h = static_cast<float>(_texture->Height());
  return Rect{_rect.x / w, _rect.y / h, _rect.width / w, _rect.height / h};
}

}  // namespace engine::ui
