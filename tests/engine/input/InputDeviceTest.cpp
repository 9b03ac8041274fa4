// Tests of the input system's device state and the Input facade, driven by ScriptedInput.
// Depends on engine/input and the test world. Main thread only.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Scripts keyboard and mouse events, advances frames with Step and reads the outcome through the
// static Input calls. Held state lasts from press to release, while the down and up edges, the
// mouse delta and the touch phases describe a single frame, so the cases read them after each
// Step. Events must be scripted before the Step that should see them; a queued delay of 0 would
// mean the next frame. The control path cases at the end need no world, since they only parse
// strings.
class InputDeviceTest : public testing::TestWorld {
 protected:
  ScriptedInput& script() { return InputSystem::Current().Scripted(); }
};

// What the three key queries must return in one frame.
struct KeyFrame {
  bool held, down, up;
};

TEST_F(InputDeviceTest, HeldKeyIsDownOnceAndUpOnceAcrossFrames) {
  script().Press(KeyCode::Escape);
  // A delay of 3 puts the release in the fourth frame, index 3. The key is thus held in frames 0
  // to 2 with its down edge in frame 0, reports up in frame 3, and is quiet in frame 4.
  script().Queue(3, InputEvent::KeyUp(KeyCode::Escape));
  const std::vector<KeyFrame> expected = {
      {true, true, false}, {true, false, false}, {true, false, false}, {false, false, true}, {false, false, false}};
  for (size_t f = 0; f < expected.size(); ++f) {
    Step();
    SCOPED_TRACE(f);
    EXPECT_EQ(Input::GetKey(KeyCode::Escape), expected[f].held);
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), expected[f].down);
    EXPECT_EQ(Input::GetKeyUp(KeyCode::Escape), expected[f].up);
  }
}

TEST_F(InputDeviceTest, TapIsDownThenUpInTheNextFrame) {
  // Unlike Press followed by Release, Tap spreads the two edges over two frames, so code that
  // polls once per frame sees the key held in between.
  script().Tap(KeyCode::Space);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputDeviceTest, PressAndReleaseWithinOneFrameReportBothEdges) {
  script().Press(KeyCode::F11);
  script().Release(KeyCode::F11);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::F11));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::F11));
  // Held reports the state at the end of the frame, so it is false although the down edge was
  // seen.
  EXPECT_FALSE(Input::GetKey(KeyCode::F11));
}

TEST_F(InputDeviceTest, MouseDeltaAndAxesFollowMotion) {
  // The first move only sets a known starting point. The second gives a delta of (130 - 100, 40 -
  // 50) = (30, -10), and the axes report a tenth of it, 3 and -1.
  script().MoveMouse({100, 50});
  Step();
  script().MoveMouse({130, 40});
  Step();
  EXPECT_EQ(Input::mousePosition(), Vec3(130, 40, 0));
  EXPECT_EQ(Input::mouseDelta(), Vec2(30, -10));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
  // A frame without motion must bring the delta back to zero; the last movement does not linger.
  Step();
  EXPECT_EQ(Input::mouseDelta(), Vec2(0, 0));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputDeviceTest, UnknownAxisIsAnErrorNamingIt) {
  try {
    (void)Input::GetAxis("Jump");
    FAIL() << "expected an error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Jump"), std::string::npos);
  }
}

TEST_F(InputDeviceTest, MouseButtonOutOfRangeIsAnOutOfRangeError) {
  EXPECT_THROW((void)Input::GetMouseButton(3), std::out_of_range);
  EXPECT_THROW((void)Input::GetMouseButton(-1), std::out_of_range);
}

// Frame 0 moves and presses, which begins the touch; the queued move makes frame 1 Moved; nothing
// happens in frame 2, so it is Stationary; the release in frame 3 gives Ended. The ended touch
// still counts as one for that frame and disappears in frame 4.
TEST_F(InputDeviceTest, LeftButtonIsThePrimaryTouchWithPhases) {
  script().MoveMouse({10, 10});
  script().PressMouse(0);
  script().Queue(1, InputEvent::MoveTo({20, 10}));
  script().Queue(3, InputEvent::ButtonUp(0));
  struct Expect {
    int count;
    TouchPhase phase;
  };
  const std::vector<Expect> expected = {{1, TouchPhase::Began},
                                        {1, TouchPhase::Moved},
                                        {1, TouchPhase::Stationary},
                                        {1, TouchPhase::Ended},
                                        {0, TouchPhase::Began}};
  for (size_t f = 0; f < expected.size(); ++f) {
    Step();
    SCOPED_TRACE(f);
    ASSERT_EQ(Input::touchCount(), expected[f].count);
    // Asking for a touch when there is none throws, as the last check shows, so the phase is
    // compared only for a nonzero count. The phase in the final row is therefore not used.
    if (expected[f].count > 0) {
      EXPECT_EQ(Input::GetTouch(0).phase, expected[f].phase);
    }
  }
  EXPECT_THROW((void)Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputDeviceTest, PauseReleasesHeldKeys) {
  script().Press(KeyCode::W);
  Step();
  // No release is scripted. Pausing alone must let go of the key and still deliver an up edge, so
  // code waiting for the release is not left hanging.
  world->SetApplicationPause(true);
  Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
}

// A path and the control it must parse to. When resolves is false, kind and key are not compared.
struct PathCase {
  const char* path;
  bool resolves;
  ControlKind kind;
  KeyCode key;
};

class ControlPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(ControlPathTest, Parses) {
  const PathCase& c = GetParam();
  const ParsedControlPath parsed = ParseControlPath(c.path);
  ASSERT_EQ(parsed.control.has_value(), c.resolves) << c.path;
  // An unresolved path has an empty control, which must not be dereferenced below.
  if (!c.resolves) return;
  EXPECT_EQ(parsed.control->kind, c.kind) << c.path;
  EXPECT_EQ(parsed.control->key, c.key) << c.path;
}

// Different spellings must lead to one control: "#(W)" and "w" are the same key, and leftButton
// and press are both mouse buttons. A device without a known control, an unknown key and a name
// with no device part give no control instead of an error.
INSTANTIATE_TEST_SUITE_P(
    Paths, ControlPathTest,
    ::testing::Values(PathCase{"<Keyboard>/escape", true, ControlKind::Key, KeyCode::Escape},
                      PathCase{"<Keyboard>/#(W)", true, ControlKind::Key, KeyCode::W},
                      PathCase{"<Keyboard>/w", true, ControlKind::Key, KeyCode::W},
                      PathCase{"<Keyboard>/enter", true, ControlKind::Key, KeyCode::Return},
                      PathCase{"<Keyboard>/leftAlt", true, ControlKind::Key, KeyCode::LeftAlt},
                      PathCase{"<Keyboard>/1", true, ControlKind::Key, KeyCode::Alpha1},
                      PathCase{"<Mouse>/position", true, ControlKind::MousePosition, KeyCode::None},
                      PathCase{"<Mouse>/leftButton", true, ControlKind::MouseButton, KeyCode::None},
                      PathCase{"<Mouse>/press", true, ControlKind::MouseButton, KeyCode::None},
                      PathCase{"<Touchscreen>/primaryTouch/position", true, ControlKind::TouchPosition, KeyCode::None},
                      PathCase{"<Touchscreen>/primaryTouch/press", true, ControlKind::TouchPress, KeyCode::None},
                      PathCase{"<Touchscreen>/press", true, ControlKind::TouchPress, KeyCode::None},
                      PathCase{"<Gamepad>/buttonSouth", false, ControlKind::Key, KeyCode::None},
                      PathCase{"<Keyboard>/noSuchKey", false, ControlKind::Key, KeyCode::None},
                      PathCase{"escape", false, ControlKind::Key, KeyCode::None}),
    ::railwarden::testing::NameCasesBy([](const auto& c) { return std::string(c.path); }));

}  // namespace
}  // namespace engine
