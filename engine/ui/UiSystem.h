// UiSystem: the world's UI module — the enabled canvases, the current event system, pointer
// raycasts over canvases, the draw list a backend renders, the frame's immediate-mode labels
// and the shared fonts and sprites. Depends on engine/core WorldSystem. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/math/Color.h"
#include "engine/ui/GuiLabels.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class Canvas;
class EventSystem;
class Font;
class Graphic;
class Sprite;

// One graphic to draw. The backend draws items in list order (back to front) and reads the
// graphic's own data (Image::BuildMesh and sprite, Text::Layout and font).
struct UiDrawItem {
  Graphic* graphic = nullptr;     // valid until the end of the frame
  Color color;                    // graphic colour x tint x canvas-group alpha
  std::array<Vec3, 4> corners{};  // world corners = screen pixels (bottom-left, top-left, top-right, bottom-right)
  int sortingOrder = 0;
  int depth = 0;
};

class UiSystem final : public WorldSystem {
 public:
  // The current world's UI system (created on first use).
  [[nodiscard]] static UiSystem& Current();

  // Canvases register while enabled (Canvas does it).
  void RegisterCanvas(Canvas& canvas);
  void UnregisterCanvas(Canvas& canvas);
  // Enabled root canvases from back to front (sortingOrder, then registration order).
  [[nodiscard]] std::vector<Canvas*> RootCanvases() const;
  // Fits every root canvas to the current screen size.
  void RefreshCanvases();

  // Raycast-target graphics under the screen point, front to back. Only graphics that are
  // active and enabled, inside their rect and not under a group that stops blocking count.
  [[nodiscard]] std::vector<RaycastResult> Raycast(Vec2 screenPoint);
  // Every enabled graphic of the root canvases, back to front.
  [[nodiscard]] std::vector<UiDrawItem> BuildDrawList();

  // The most recently enabled event system, or null.
  [[nodiscard]] EventSystem* CurrentEventSystem() const;
  void AddEventSystem(EventSystem& system);
  void RemoveEventSystem(EventSystem& system);

  void AddLabel(GuiLabel label) { _labels.push_back(std::move(label)); }
  [[nodiscard]] const std::vector<GuiLabel>& Labels() const { return _labels; }

  [[nodiscard]] std::shared_ptr<Font> CachedFont(const std::string& name) const;
  void CacheFont(const std::string& name, std::shared_ptr<Font> font) { _fonts[name] = std::move(font); }
  [[nodiscard]] std::shared_ptr<Sprite> CachedSprite(const std::string& name) const;
  void CacheSprite(const std::string& name, std::shared_ptr<Sprite> sprite) { _sprites[name] = std::move(sprite); }

  // Labels live for one frame.
  void OnFrameEnd() override { _labels.clear(); }

 private:
  template <class F>
  void Walk(F&& visit);

  std::vector<Canvas*> _canvases;  // registered between OnEnable and OnDisable
  std::vector<EventSystem*> _eventSystems;
  std::vector<GuiLabel> _labels;
  std::unordered_map<std::string, std::shared_ptr<Font>> _fonts;
  std::unordered_map<std::string, std::shared_ptr<Sprite>> _sprites;
};

}  // namespace engine::ui
