// JoystickVirtual: an on-screen floating joystick on a screen-space canvas. Off until Init:
// then a press that does not land on UI shows the base and the knob under the finger, the knob
// follows the finger within a limit, the base trails it, and the direction goes to a
// ListenerInput. Depends on PlayerInput, ListenerInput, GameSetting, engine/ui and engine/core.
// Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Glm.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace game {

class GameSetting;
class ListenerInput;
class PlayerInput;

class JoystickVirtual : public engine::Behaviour {
 public:
  // Designer data (main thread only).
  void SetGameSetting(std::shared_ptr<GameSetting> setting) { _gameSetting = std::move(setting); }
  // The knob's largest distance from the base centre, in canvas units; a non-positive limit is
  // an invalid-argument error (it divides the offset).
  void SetLimitOffsetStickImage(int limit);
  [[nodiscard]] int LimitOffsetStickImage() const { return _limitOffsetStickImage; }
  void SetSpeedStickImage(float speed) { _speedStickImage = speed; }

  // Switches the joystick on with its input and hub (both borrowed: they must outlive the
  // joystick or be detached by destroying it first), takes the base from this object and the
  // knob from its first child (an object without a child is a logic error), and ends any touch.
  void Init(PlayerInput& playerInput, ListenerInput& listenerInput);
  // Stores the switch and zeroes the direction; switching off ends a touch.
  void EnableJoystick(bool enable);
  // Follows the touch: base and knob go under the finger and show.
  void StartInput();
  // Idle: zero direction, base and knob hidden.
  void EndInput();
  // Gives the hub the current direction.
  void UpdateDirection();

  // The last direction, length at most 1, z zero.
  [[nodiscard]] engine::Vec3 Direction() const { return {_direction.x, _direction.y, 0.0f}; }
  // A touch is being followed.
  [[nodiscard]] bool IsTouch() const { return _isTouch; }
  // The joystick reacts to input (false until Init).
  [[nodiscard]] bool IsEnable() const { return _isEnable; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  [[nodiscard]] static bool PointerOverUi();
  void ShowImages(bool show);

  std::shared_ptr<GameSetting> _gameSetting;
  int _limitOffsetStickImage = 100;
  float _speedStickImage = 20.0f;
  PlayerInput* _playerInput = nullptr;
  engine::Ref<engine::ui::Image> _circleImage;
  engine::Ref<engine::ui::Image> _stickImage;
  engine::Ref<engine::ui::RectTransform> _rectCircle;
  engine::Ref<engine::ui::RectTransform> _rectStick;
  engine::Vec3 _direction{0.0f};
  bool _isTouch = false;
  ListenerInput* _listenerInput = nullptr;
  std::optional<engine::ListenerToken> _stateToken;
  bool _isEnable = false;
};

}  // namespace game
