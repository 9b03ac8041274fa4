// KitUi: the small UI vocabulary of the kit screens — the shared screen frame, placed panels,
// labels, buttons with a label, one-colour sprites and the contrast of a text against its
// ground. Depends on engine/ui and engine/render. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace content::kits {

// The screens' palette: dark grounds carry light text, light grounds dark text, each pair
// at least 4.5:1.
namespace palette {
inline constexpr engine::Color kBackground{0.09f, 0.11f, 0.15f, 1.0f};
inline constexpr engine::Color kHeader{0.16f, 0.20f, 0.28f, 1.0f};
inline constexpr engine::Color kPanel{0.13f, 0.15f, 0.20f, 1.0f};
inline constexpr engine::Color kCell{0.20f, 0.23f, 0.29f, 1.0f};
inline constexpr engine::Color kButton{0.16f, 0.36f, 0.66f, 1.0f};
inline constexpr engine::Color kText{0.96f, 0.97f, 0.98f, 1.0f};
inline constexpr engine::Color kMutedText{0.78f, 0.81f, 0.86f, 1.0f};
inline constexpr engine::Color kDarkText{0.05f, 0.05f, 0.07f, 1.0f};
inline constexpr engine::Color kTabOpen{0.98f, 0.78f, 0.30f, 1.0f};
inline constexpr engine::Color kTabClosed{0.60f, 0.65f, 0.72f, 1.0f};
inline constexpr engine::Color kStar{1.0f, 0.84f, 0.25f, 1.0f};
}  // namespace palette

// A centred rect of that size at that offset from its parent's centre.
engine::ui::RectTransform& Place(engine::GameObject& object, engine::Vec2 position, engine::Vec2 size);
// A child with a plain coloured image.
engine::GameObject& Panel(engine::Transform& parent, const std::string& name, engine::Vec2 position, engine::Vec2 size,
                          const engine::Color& color);
// A child text (not a raycast target).
engine::ui::Text& Label(engine::Transform& parent, const std::string& name, const std::string& text, int size,
                        engine::Vec2 position, engine::Vec2 extent, const engine::Color& color = palette::kText,
                        engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);
// A child button: an image of that colour with a centred label.
engine::ui::Button& MakeButton(engine::Transform& parent, const std::string& name, const std::string& text,
                               engine::Vec2 position, engine::Vec2 size, const engine::Color& color = palette::kButton,
                               const engine::Color& textColor = palette::kText);
// A one-colour sprite, for states that differ only by sprite.
std::shared_ptr<engine::ui::Sprite> SolidSprite(const std::string& name, const engine::Color& color);

// The frame every kit screen shares: a camera clearing to the background colour, an event
// system, a canvas and a header with the title and the keys; returns the canvas.
engine::Transform& ScreenCanvas(const std::string& title, const std::string& hint);

}  // namespace content::kits
