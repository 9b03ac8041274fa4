// VornSpritesUtil: the sprite-and-colour pair that designer data uses to give a picture a
// tint. Depends on engine/ui Sprite. A value type; main thread only (sprites are engine objects).
#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"

namespace vorn {

class VornSpritesUtil {
 public:
  // A sprite with the colour to show it in.
  struct SpriteWithColor {
    std::shared_ptr<engine::ui::Sprite> sprite;
    engine::Color color;
  };
};

}  // namespace vorn
