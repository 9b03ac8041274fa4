// InputSystem: the world's input module. At the start of every frame it polls its input
// source, applies the events to the keyboard, mouse and (mouse-driven) touch state, then
// updates the enabled action maps. The Input facade and input actions read it.
// Depends on engine/core WorldSystem. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/input/IInputSource.h"
#include "engine/input/InputControl.h"
#include "engine/input/KeyCode.h"

namespace engine {

class InputActionMap;
class ScriptedInput;

// A button's state in the current frame.
struct ButtonState {
  bool held = false;  // down at the end of the frame
  bool down = false;  // went down during the frame
  bool up = false;    // went up during the frame
};

class InputSystem final : public WorldSystem {
 public:
  static constexpr int kMouseButtons = 3;

  // A scripted source with nothing queued; devices Keyboard, Mouse and Touchscreen.
  InputSystem();
  ~InputSystem() override;

  // The current world's input system (created on first use).
  [[nodiscard]] static InputSystem& Current();

  // Replaces the source (a window backend installs its own); a null source is an
  // invalid-argument error.
  void SetSource(std::unique_ptr<IInputSource> source);
  [[nodiscard]] IInputSource& Source() const { return *_source; }
  // The source as a script; a logic error when another source is installed.
  [[nodiscard]] ScriptedInput& Scripted() const;

  // Devices present ("Keyboard", "Mouse", "Touchscreen" on the desktop, where the mouse
  // drives the primary touch). Bindings to absent devices are inactive.
  [[nodiscard]] const std::vector<std::string>& Devices() const { return _devices; }
  [[nodiscard]] bool HasDevice(std::string_view name) const;
  void AddDevice(const std::string& name);
  void RemoveDevice(std::string_view name);

  // Device state of the current frame.
  [[nodiscard]] const ButtonState& Key(KeyCode key) const;
  [[nodiscard]] bool AnyKeyHeld() const;
  [[nodiscard]] bool AnyKeyDown() const;
  // Mouse button 0 left, 1 right, 2 middle; other indices are std::out_of_range.
  [[nodiscard]] const ButtonState& MouseButton(int button) const;
  [[nodiscard]] Vec2 MousePosition() const { return _mousePosition; }
  [[nodiscard]] Vec2 MouseDelta() const { return _mouseDelta; }
  [[nodiscard]] Vec2 MouseScroll() const { return _scroll; }

  // A control's reading this frame; controls of absent devices read as released / zero.
  [[nodiscard]] ControlReading Read(const InputControl& control) const;

  // Maps register while any of their actions is enabled; the system updates them in
  // registration order after the device state. Called by InputActionMap.
  void RegisterMap(InputActionMap& map);
  void UnregisterMap(InputActionMap& map);

  // Counts input updates; actions compare it to answer "this frame" queries.
  [[nodiscard]] int UpdateFrame() const { return _updateFrame; }

  void OnInput() override;
  // Losing focus releases everything held, so no key stays stuck down while away.
  void OnApplicationPause(bool paused) override;

 private:
  void Apply(const InputEvent& event);
  static void Press(ButtonState& b);
  static void Lift(ButtonState& b);

  std::unique_ptr<IInputSource> _source;
  std::vector<std::string> _devices;
  std::array<ButtonState, kKeyCodeCount> _keys{};
  std::array<ButtonState, kMouseButtons> _mouse{};
  Vec2 _mousePosition{0.0f, 0.0f};
  Vec2 _mouseDelta{0.0f, 0.0f};
  Vec2 _scroll{0.0f, 0.0f};
  std::vector<InputEvent> _events;
  std::vector<InputActionMap*> _maps;  // registered between Enable and Disable; null = removed
  bool _releaseAllNextFrame = false;
  int _updateFrame = 0;
};

}  // namespace engine
