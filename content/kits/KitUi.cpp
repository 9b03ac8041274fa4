// KitUi: building the screen frame, panels, labels and buttons, and the contrast measure.
// Depends on engine/ui and engine/render. Main thread only.
#include "content/kits/KitUi.h"


#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiObject.h"

namespace content::kits {

using engine::ui::UiObject;

// Builds the kit screens' objects in layers: Place sizes and positions a rect, Panel and Label
// create a child and place it, and MakeButton puts a Label on a Panel. ScreenCanvas sets up the
// camera, event system, canvas and header, then returns the canvas transform, which a screen
// passes as the parent to the other helpers.
engine::ui::RectTransform& Place(engine::GameObject& object, engine::Vec2 position, engine::Vec2 size) {
  engine::ui::RectTransform& rect = UiObject::Rect(object);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

// Returns the object rather than its image, so that callers can add components or children to it,
// as MakeButton and ScreenCanvas do.
engine::GameObject& Panel(engine::Transform& parent, const std::string& name, engine::Vec2 position, engine::Vec2 size,
                          const engine::Color& color) {
  engine::GameObject& object = UiObject::Create(name, &parent);
  Place(object, position, size);
  object.AddComponent<engine::ui::Image>().SetColor(color);
  return object;
}

engine::ui::Text& Label(engine::Transform& parent, const std::string& name, const std::string& text, int size,
                        engine::Vec2 position, engine::Vec2 extent, const engine::Color& color,
                        engine::ui::TextAnchor alignment) {
  engine::GameObject& object = UiObject::Create(name, &parent);
  Place(object, position, extent);
  auto& label = object.AddComponent<engine::ui::Text>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetAlignment(alignment);
  // Text lies over the panel or button that holds it, so it is left out of pointer hit tests and
  // the image behind receives them.
  label.SetRaycastTarget(false);
  return label;
}

engine::ui::Button& MakeButton(engine::Transform& parent, const std::string& name, const std::string& text,
                               engine::Vec2 position, engine::Vec2 size, const engine::Color& color,
                               const engine::Color& textColor) {
  engine::GameObject& object = Panel(parent, name, position, size, color);
  auto& button = object.AddComponent<engine::ui::Button>();
  // Takes the button's full size at zero offset, so the default centred alignment puts the text in
  // the middle of the image. The label is not returned; it stays reachable as the child named
  // "Label".
  Label(object.transform(), "Label", text, 22, {0.0f, 0.0f}, size, textColor);
  return button;
}

std::shared_ptr<engine::ui::Sprite> SolidSprite(const std::string& name, const engine::Color& color) {
  engine::Image image;
  image.width = 4;
  image.height = 4;
  // Appends 4 x 4 = 16 pixels of four bytes each, 64 bytes in all. Alpha is fixed at 255, so the
  // alpha of the given colour has no effect.
  for (int i = 0; i < 16; ++i)
    image.rgba.insert(image.rgba.end(), {engine::ChannelToByte(color.r), engine::ChannelToByte(color.g),
                                         engine::ChannelToByte(color.b), 255});
  return engine::ui::Sprite::Create(engine::Texture2D::FromImage(image, name), engine::Rect{0.0f, 0.0f, 4.0f, 4.0f});
}

engine::Transform& ScreenCanvas(const std::string& title, const std::string& hint) {
  engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject.SetTag(engine::Camera::kMainCameraTag);
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  // The background colour set next is what a solid-colour clear fills the screen with.
  camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera.SetBackgroundColor(palette::kBackground);
  engine::GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();

  engine::GameObject& canvasObject = UiObject::Create("Canvas");
  canvasObject.AddComponent<engine::ui::Canvas>();
  engine::Transform& canvas = canvasObject.transform();
  engine::GameObject& header = Panel(canvas, "Header", {0.0f, 325.0f}, {1260.0f, 62.0f}, palette::kHeader);
  // The title spans x -620 to -280 and the hint -270 to 610, so the two stay apart inside the
  // header's half width of 630.
  Label(header.transform(), "Title", title, 30, {-450.0f, 0.0f}, {340.0f, 50.0f}, palette::kText,
        engine::ui::TextAnchor::MiddleLeft);
  Label(header.transform(), "Keys", hint, 18, {170.0f, 0.0f}, {880.0f, 50.0f}, palette::kMutedText,
        engine::ui::TextAnchor::MiddleRight);
  return canvas;
}

}  // namespace content::kits
