// Tests of the touch input layer: the player input map's actions, the joystick's follow loop
// (start off UI, knob limit, release, press over UI, press and release in one frame, switching
// off through the hub), its silence before Init, and the hub's direction listeners.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/foundation/VornHelper.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObject.h"
#include "game/flow/GameSetting.h"
#include "game/ui/JoystickVirtual.h"
#include "game/ui/ListenerInput.h"
#include "game/ui/PlayerInput.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;
using engine::ui::UiObject;

// Builds a small scene with a canvas, one button, a joystick of two images and an event system,
// then drives it with a scripted mouse. A test queues mouse input, runs a frame with Step, and
// reads the outcome from the joystick, from the hub's stored direction and from the list of
// directions the hub sent. The joystick does nothing until it is given the input map and the hub,
// so a test that drags calls Init first. Init also empties the list, so a count covers only what
// the test itself caused.
class JoystickVirtualTest : public engine::testing::TestWorld {
 protected:
  JoystickVirtualTest() {
    GameObject& canvas = UiObject::Create("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    // A button-sized UI element in the lower-left corner the joystick must not start on.
    GameObject& button = UiObject::Create("Button", &canvas.transform());
    engine::ui::RectTransform& buttonRect = UiObject::Rect(button);
    buttonRect.SetAnchorMin({0.0f, 0.0f});
    buttonRect.SetAnchorMax({0.0f, 0.0f});
    buttonRect.SetSizeDelta({100.0f, 100.0f});
    // Both anchors sit in the lower-left corner, so this position is measured from there, and the
    // tests use the point (50, 50) as the one over UI.
    buttonRect.SetAnchoredPosition({50.0f, 50.0f});
    button.AddComponent<engine::ui::Image>();

    GameObject& base = UiObject::Create("Joystick", &canvas.transform());
    UiObject::Rect(base).SetSizeDelta({180.0f, 180.0f});
    circle = &base.AddComponent<engine::ui::Image>();
    // The joystick is shown right under the finger, so its images are left out of raycasts;
    // otherwise they could count as UI at that point themselves.
    circle->SetRaycastTarget(false);
    GameObject& knob = UiObject::Create("Stick", &base.transform());
    UiObject::Rect(knob).SetSizeDelta({80.0f, 80.0f});
    stick = &knob.AddComponent<engine::ui::Image>();
    stick->SetRaycastTarget(false);
    joystick = &base.AddComponent<JoystickVirtual>();
    joystick->SetLimitOffsetStickImage(kLimit);
    GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();

    input = std::make_unique<PlayerInput>();
    input->Enable();
    // Records every direction in the order sent, so a test can tell a repeated zero from no
    // message at all, which the hub's stored direction cannot show.
    hub.AddListener([this](Vec3 direction) { sent.push_back(direction); });
  }
  ~JoystickVirtualTest() override {
    // The joystick works with the input map and the hub by reference. Members of this class are
    // destroyed before those of the base, so the world has to go here, while both still exist.
    world.reset();
    input.reset();
  }

  engine::ScriptedInput& script() { return engine::InputSystem::Current().Scripted(); }
  void Init() {
    joystick->Init(*input, hub);
    // The joystick's own Init sends one zero direction; it is dropped here so that tests can
    // expect an empty list.
    sent.clear();
  }
  void PressAt(glm::vec2 point) {
    // The move comes before the press in the same frame, so the press is judged at the new point
    // and not at the last one.
    script().MoveMouse(point);
    script().PressMouse();
    Step();
  }
  bool Shown() const { return circle->Enabled() && stick->Enabled(); }

  // Finger offset from the base, in screen units, at which the direction reaches length 1; half of
  // it, 35, gives 0.5.
  static constexpr int kLimit = 70;
  std::unique_ptr<PlayerInput> input;
  ListenerInput hub;
  std::vector<Vec3> sent;
  JoystickVirtual* joystick = nullptr;
  engine::ui::Image* circle = nullptr;
  engine::ui::Image* stick = nullptr;
};

TEST_F(JoystickVirtualTest, PlayerMapHasTheTouchActionsAndTheTwoSchemes) {
  for (const char* name : {"TouchPosition", "TouchDelta", "Touch", "Move"})
    EXPECT_NE(input->FindAction(name), nullptr) << name;
  EXPECT_EQ(input->TouchScheme().name, "Touch");
  EXPECT_EQ(input->KeyboardScheme().name, "Keyboard");
  script().MoveMouse({300.0f, 200.0f});
  Step();
  EXPECT_EQ(input->TouchPosition(), glm::vec2(300.0f, 200.0f)) << "the mouse stands in for the touch";
  script().Press(engine::KeyCode::D);
  script().Press(engine::KeyCode::W);
  Step();
  const glm::vec2 move = input->Player().Move().ReadValue<glm::vec2>();
  // D gives (1, 0) and W gives (0, 1). Their sum has length 1.41, so it is expected scaled back to
  // about (0.71, 0.71).
  EXPECT_NEAR(glm::length(move - glm::normalize(glm::vec2(1.0f, 1.0f))), 0.0f, 1e-5f) << "D and W: up and right";
  EXPECT_FALSE(vorn::VornHelper::IsOverUi(*input)) << "the pointer is over no UI element";
  script().MoveMouse({50.0f, 50.0f});
  Step();
  EXPECT_TRUE(vorn::VornHelper::IsOverUi(*input)) << "the framework's over-UI test reads the touch position";
}

TEST_F(JoystickVirtualTest, InitHidesTheJoystickAndSendsAZeroDirection) {
  // Calls the joystick directly, since the fixture's helper would clear the zero direction this
  // test looks for.
  joystick->Init(*input, hub);
  EXPECT_TRUE(joystick->IsEnable());
  EXPECT_FALSE(joystick->IsTouch());
  EXPECT_FALSE(Shown());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], Vec3(0.0f));
}

TEST_F(JoystickVirtualTest, BeforeInitAPressDoesNothing) {
  // The point is well away from the button, so only the missing Init can explain why the press
  // starts nothing.
  PressAt({400.0f, 300.0f});
  script().MoveMouse({600.0f, 300.0f});
  Step();
  EXPECT_FALSE(joystick->IsEnable());
  EXPECT_FALSE(joystick->IsTouch());
  EXPECT_TRUE(sent.empty());
}

TEST_F(JoystickVirtualTest, DragGivesADirectionUpToLengthOneAndReleaseEndsIt) {
  Init();
  PressAt({400.0f, 300.0f});
  ASSERT_TRUE(joystick->IsTouch());
  EXPECT_TRUE(Shown());
  EXPECT_NEAR(glm::length(UiObject::Rect(joystick->gameObject()).Position() - Vec3(400.0f, 300.0f, 0.0f)), 0.0f, 1e-3f)
      << "base under the finger";
  struct Case {
    glm::vec2 finger;
    Vec3 direction;
  };
  // Without a tuning asset the base stays where the press put it, so each offset is exact.
  const Case cases[] = {{{435.0f, 300.0f}, {0.5f, 0.0f, 0.0f}},
                        {{400.0f, 300.0f + kLimit}, {0.0f, 1.0f, 0.0f}},  // at the limit: not rescaled
                        {{700.0f, 300.0f}, {1.0f, 0.0f, 0.0f}},           // far beyond: length 1
                        {{100.0f, 0.0f}, glm::normalize(Vec3(-1.0f, -1.0f, 0.0f))}};
  // The press left the base at (400, 300), and each offset is taken from there, not from the
  // previous case. 435 gives 35 / 70 = 0.5. 700 gives 300 / 70, above 4, which is cut to 1. (100,
  // 0) is 300 off on both axes, so only the diagonal remains, about (-0.71, -0.71).
  for (const Case& c : cases) {
    script().MoveMouse(c.finger);
    Step();
    EXPECT_NEAR(glm::length(joystick->Direction() - c.direction), 0.0f, 1e-5f) << c.finger.x << " " << c.finger.y;
    EXPECT_EQ(hub.Direction(), joystick->Direction()) << "the hub has the last direction";
  }
  script().ReleaseMouse();
  Step();
  EXPECT_FALSE(joystick->IsTouch());
  EXPECT_FALSE(Shown());
  EXPECT_EQ(hub.Direction(), Vec3(0.0f));
}

TEST_F(JoystickVirtualTest, BaseTrailsARestingFingerSoTheDirectionShrinks) {
  auto setting = std::make_shared<GameSetting>();
  // With a reset speed set, the base moves towards the finger while it is held, unlike in the drag
  // test above.
  setting->ReadFields({{"joystickSpeedReset", 10.0f}});
  joystick->SetGameSetting(setting);
  Init();
  PressAt({400.0f, 300.0f});
  script().MoveMouse({450.0f, 300.0f});
  Step();
  const float first = joystick->Direction().x;
  Step(30);
  EXPECT_GT(first, 0.0f);
  // The first offset is at most 50, so the first direction is at most 50 / 70 = 0.71. Once the
  // base has passed x 440, less than 10 is left, which is under 0.15.
  EXPECT_LT(joystick->Direction().x, first * 0.2f);
  EXPECT_GT(UiObject::Rect(joystick->gameObject()).Position().x, 440.0f) << "the base came to the finger";
}

TEST_F(JoystickVirtualTest, PressOnUiStartsNothingAndSkipsTheFrame) {
  Init();
  PressAt({50.0f, 50.0f});
  EXPECT_FALSE(joystick->IsTouch());
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(sent.empty()) << "no direction in the frame of a press on UI";
  // The mouse is still held while it leaves the button. Only a press starts the joystick, so
  // arriving at a free point must not.
  script().MoveMouse({300.0f, 300.0f});
  Step();
  EXPECT_TRUE(sent.empty()) << "a drag that began on UI is not followed";
}

TEST_F(JoystickVirtualTest, PressAndReleaseInOneFrameEndsIdleWithTwoZeroDirections) {
  Init();
  script().MoveMouse({400.0f, 300.0f});
  script().PressMouse();
  // No frame runs between press and release, so the joystick meets both in one update and has to
  // handle the start before the end, or it would stay shown.
  script().ReleaseMouse();
  Step();
  EXPECT_FALSE(joystick->IsTouch());
  EXPECT_FALSE(Shown());
  EXPECT_EQ(sent, (std::vector<Vec3>{Vec3(0.0f), Vec3(0.0f)})) << "start, then end";
}

TEST_F(JoystickVirtualTest, HubSwitchesTheJoystickOffAndOn) {
  Init();
  PressAt({400.0f, 300.0f});
  script().MoveMouse({500.0f, 300.0f});
  Step();
  ASSERT_TRUE(Shown());
  // The checks follow without a frame step: the switch must end the touch, hide the images and
  // send the zero direction within the call.
  hub.EnableInput(false);
  EXPECT_FALSE(joystick->IsEnable());
  EXPECT_FALSE(joystick->IsTouch());
  EXPECT_FALSE(Shown());
  EXPECT_EQ(sent.back(), Vec3(0.0f));
  sent.clear();
  script().MoveMouse({550.0f, 300.0f});
  Step();
  EXPECT_TRUE(sent.empty()) << "off: the finger is not followed";
  hub.EnableInput(true);
  // The mouse has been down all along, so it is released and a frame is run first; otherwise the
  // next press would not be a new one.
  script().ReleaseMouse();
  Step();
  PressAt({400.0f, 300.0f});
  EXPECT_TRUE(joystick->IsTouch()) << "on again: a new press starts it";
}

TEST_F(JoystickVirtualTest, DestroyedJoystickLeavesTheHub) {
  Init();
  // A joystick still on the hub would answer the switch below with a zero direction, so an empty
  // list shows that it took itself off.
  world->Destroy(joystick->gameObject());
  Step();
  hub.EnableInput(false);
  EXPECT_TRUE(sent.empty()) << "no switch reaches the destroyed joystick";
}

TEST_F(JoystickVirtualTest, RefusesANonPositiveLimitAndAKnoblessObject) {
  EXPECT_THROW(joystick->SetLimitOffsetStickImage(0), std::invalid_argument);
  EXPECT_EQ(joystick->LimitOffsetStickImage(), kLimit);
  GameObject& bare = UiObject::Create("Bare");
  // The object has no child to act as the knob, so Init throws and must leave the joystick
  // disabled.
  auto& lone = bare.AddComponent<JoystickVirtual>();
  EXPECT_THROW(lone.Init(*input, hub), std::logic_error);
  EXPECT_FALSE(lone.IsEnable());
}

TEST(ListenerInputTest, DirectionListenersGetEachDirectionUntilRemoved) {
  ListenerInput hub;
  std::vector<Vec3> got;
  const engine::ListenerToken token = hub.AddListener([&](Vec3 direction) { got.push_back(direction); });
  hub.SetDirection({0.5f, 0.0f, 0.0f});
  hub.RemoveListener(token);
  hub.SetDirection({0.0f, 1.0f, 0.0f});
  EXPECT_EQ(got, (std::vector<Vec3>{{0.5f, 0.0f, 0.0f}}));
  // The hub stores a direction even when nobody listens, so late readers still get the latest
  // value.
  EXPECT_EQ(hub.Direction(), Vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace
}  // namespace game
