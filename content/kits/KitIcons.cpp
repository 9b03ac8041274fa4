// KitIcons: pixel drawings of five weapon silhouettes and three chests. Depends on
// engine/ui and engine/render. Main thread only.
#include "content/kits/KitIcons.h"

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"

namespace content::kits {
namespace {

// Paints icons out of filled rectangles on transparent 32 by 32 textures and puts them in the
// current UI system's sprite cache. RegisterKitIcons calls Gun or Chest once per icon; each makes
// its own Canvas32, fills boxes in order so that later ones cover earlier ones, and ends with
// Register.
constexpr int kSize = 32;

struct Box {
  int x, y, w, h;
};

class Canvas32 {
 public:
  explicit Canvas32(const std::string& name) : _texture(std::make_shared<engine::Texture2D>(kSize, kSize, name)) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) _texture->SetPixel(x, y, engine::Color::Clear());
  }
  // Clips pixel by pixel, so a box may reach past the canvas. The sniper's barrel ends at 8 + 9 +
  // 15 = 32, exactly the edge; a longer one would be cut.
  Canvas32& Fill(Box b, const engine::Color& color) {
    for (int y = b.y; y < b.y + b.h; ++y)
      for (int x = b.x; x < b.x + b.w; ++x)
        if (x >= 0 && y >= 0 && x < kSize && y < kSize) _texture->SetPixel(x, y, color);
    return *this;
  }
  void Register(const std::string& name) {
    _texture->Apply();
    engine::ui::UiSystem::Current().CacheSprite(
        name, engine::ui::Sprite::Create(_texture, engine::Rect{0.0f, 0.0f, kSize, kSize}));
  }

 private:
  std::shared_ptr<engine::Texture2D> _texture;
};

const engine::Color kMetal{0.86f, 0.88f, 0.92f, 1.0f};
const engine::Color kDarkMetal{0.55f, 0.58f, 0.64f, 1.0f};
const engine::Color kWood{0.62f, 0.40f, 0.22f, 1.0f};

// A gun pointing right: a barrel of that length, a body, a grip, and an optional stock.
void Gun(const std::string& name, int barrel, int bodyWidth, bool stock, bool scope) {
  Canvas32 c(name);
  // A stock shifts the body right to make room: it fills x 1 to 7 and the body starts at 8.
  const int bodyX = stock ? 8 : 6;
  c.Fill({bodyX, 15, bodyWidth, 6}, kDarkMetal);
  c.Fill({bodyX + bodyWidth, 17, barrel, 3}, kMetal);
  c.Fill({bodyX + 1, 8, 4, 8}, kWood);
  if (stock) c.Fill({1, 14, bodyX - 1, 5}, kWood);
  if (scope) c.Fill({bodyX + 3, 22, 9, 3}, kMetal);
  c.Register(name);
}

void Chest(const std::string& name, const engine::Color& body, const engine::Color& band) {
  Canvas32 c(name);
  c.Fill({3, 5, 26, 14}, body);
  c.Fill({3, 19, 26, 8}, band);
  // Inset into the band box, leaving a rim of the band colour two pixels wide at the sides and
  // below, one above.
  c.Fill({5, 21, 22, 5}, body);
  // Filled last so that it shows over the body colour, from y 14 up to the band's first row at 19.
  c.Fill({14, 14, 4, 6}, band);
  c.Register(name);
}

}  // namespace

void RegisterKitIcons() {
  Gun("Kits/Pistol", 8, 10, false, false);
  Gun("Kits/Smg", 10, 12, false, false);
  Gun("Kits/Shotgun", 14, 8, true, false);
  Gun("Kits/Rifle", 13, 10, true, false);
  Gun("Kits/Sniper", 15, 9, true, true);
  Chest("Kits/ChestWood", kWood, kDarkMetal);
  Chest("Kits/ChestSilver", kDarkMetal, kMetal);
  Chest("Kits/ChestGold", {0.85f, 0.66f, 0.18f, 1.0f}, {0.55f, 0.36f, 0.10f, 1.0f});
}

}  // namespace content::kits
