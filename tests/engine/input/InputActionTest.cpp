// Tests of input actions: the shipped action maps, phases and callbacks, composites, masks,
// lookups and file errors. Depends on engine/input and the test world. Main thread only.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// A small map with a button on two devices and WASD movement in two composite modes.
constexpr const char* kFixture = R"json({
  "name": "Fixture",
  "someToolField": {"kept": "ignored"},
  "maps": [{
    "name": "Play", "id": "{4c0f2a9e-0000-0000-0000-000000000001}",
    "actions": [
      {"name": "Fire", "type": "Button", "id": "a1", "expectedControlType": "Button", "unknown": 3},
      {"name": "Move", "type": "Value", "id": "a2", "expectedControlType": "Vector2", "initialStateCheck": true},
      {"name": "MoveRaw", "type": "Value", "id": "a3", "expectedControlType": "Vector2"}
    ],
    "bindings": [
      {"path": "<Keyboard>/space", "groups": "Keyboard", "action": "Fire"},
      {"path": "<Mouse>/leftButton", "groups": "Mouse", "action": "Fire"},
      {"path": "<Gamepad>/buttonSouth", "groups": "Gamepad", "action": "Fire"},
      {"name": "WASD", "path": "2DVector", "action": "Move", "isComposite": true},
      {"name": "up", "path": "<Keyboard>/w", "groups": "Keyboard", "action": "Move", "isPartOfComposite": true},
      {"name": "down", "path": "<Keyboard>/s", "groups": "Keyboard", "action": "Move", "isPartOfComposite": true},
      {"name": "left", "path": "<Keyboard>/a", "groups": "Keyboard", "action": "Move", "isPartOfComposite": true},
      {"name": "right", "path": "<Keyboard>/d", "groups": "Keyboard", "action": "Move", "isPartOfComposite": true},
      {"name": "WASD", "path": "2DVector(mode=1)", "action": "MoveRaw", "isComposite": true},
      {"name": "up", "path": "<Keyboard>/w", "action": "MoveRaw", "isPartOfComposite": true},
      {"name": "down", "path": "<Keyboard>/s", "action": "MoveRaw", "isPartOfComposite": true},
      {"name": "left", "path": "<Keyboard>/a", "action": "MoveRaw", "isPartOfComposite": true},
      {"name": "right", "path": "<Keyboard>/d", "action": "MoveRaw", "isPartOfComposite": true}
    ]
  }]
})json";

// Cases on this fixture script device events, call Step so the input system passes them to the
// enabled actions, and then compare the action's value, its per-frame flags or a log of its
// callbacks. An event scripted without a delay shows up in the next Step, and Queue(n, event)
// holds it back n further frames. Actions react only while enabled, so where Enable stands
// relative to the scripting and the Step calls is part of what a case checks.
class InputActionTest : public testing::TestWorld {
 protected:
  // Looks the script up through the current input system on each call, so the fixture keeps no
  // reference into a particular world.
  ScriptedInput& script() { return InputSystem::Current().Scripted(); }
  // Records the phases an action reports, in order.
  static std::vector<std::string>& Record(InputAction& action, std::vector<std::string>& log) {
    // The three listeners hold log by reference, so it has to be alive whenever the action reports
    // a phase. They append to one vector, which is what makes the order between the phases
    // comparable.
    action.started += [&log](InputAction::CallbackContext&) { log.push_back("started"); };
    action.performed += [&log](InputAction::CallbackContext&) { log.push_back("performed"); };
    action.canceled += [&log](InputAction::CallbackContext&) { log.push_back("canceled"); };
    return log;
  }
};

TEST_F(InputActionTest, ShippedPlayerMapParses) {
  auto asset = InputActionAsset::LoadShipped("PlayerInput");
  InputActionMap* player = asset->FindActionMap("Player");
  ASSERT_NE(player, nullptr);
  struct Expect {
    const char* name;
    InputActionType type;
    bool vector;
  };
  for (const Expect& e :
       {Expect{"TouchPosition", InputActionType::PassThrough, true},
        Expect{"TouchDelta", InputActionType::PassThrough, true}, Expect{"Touch", InputActionType::Button, false},
        Expect{"Move", InputActionType::Value, true}}) {
    InputAction* a = player->FindAction(e.name);
    // Stops on a null action because the checks below dereference it; the streamed name tells
    // which row of the table failed.
    ASSERT_NE(a, nullptr) << e.name;
    EXPECT_EQ(a->type(), e.type) << e.name;
    EXPECT_EQ(a->IsVectorValued(), e.vector) << e.name;
  }
  EXPECT_EQ(player->FindAction("Move")->bindings().size(), 5u);  // composite and its four parts
  EXPECT_EQ(asset->FindControlSchemeIndex("Touch"), 0);
  EXPECT_EQ(asset->FindControlSchemeIndex("Keyboard"), 1);
  // The Touch scheme is met by the devices the test world reports, but not by a keyboard and mouse
  // alone.
  EXPECT_TRUE(asset->controlSchemes()[0].SupportsDevices(InputSystem::Current().Devices()));
  EXPECT_FALSE(asset->controlSchemes()[0].SupportsDevices({"Keyboard", "Mouse"}));
}

TEST_F(InputActionTest, ShippedDefaultUxMapParses) {
  auto asset = InputActionAsset::LoadShipped("DefaultUxInput");
  // The asset's own name need not match the name it is loaded by.
  EXPECT_EQ(asset->name(), "VOrnDefaultUxInput");
  InputAction* back = asset->FindAction("Input/Back");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->type(), InputActionType::Button);
  EXPECT_EQ(back->interactions(), "Press");
  EXPECT_EQ(back->bindings().size(), 2u);
  // Looking up by id must give the same object as the map/name path, not an equal copy: the
  // pointers are compared.
  EXPECT_EQ(asset->FindAction("548e6383-78c9-44c3-9ec6-410791086428"), back);
  EXPECT_EQ(asset->controlSchemes().size(), 2u);
}

// The key goes down in loop frame 0 and comes up in frame 4, so frames 1 to 3 merely hold it.
// Holding must not perform again, hence one performed frame out of six.
TEST_F(InputActionTest, EscapePerformsBackOncePerPress) {
  auto asset = InputActionAsset::LoadShipped("DefaultUxInput");
  InputAction& back = *asset->FindAction("Back");
  std::vector<std::string> log;
  Record(back, log);
  asset->Enable();
  script().Press(KeyCode::Escape);
  script().Queue(4, InputEvent::KeyUp(KeyCode::Escape));
  int performedFrames = 0;
  for (int f = 0; f < 6; ++f) {
    Step();
    performedFrames += back.WasPerformedThisFrame() ? 1 : 0;
  }
  // Two bindings to the same key still make one press.
  EXPECT_EQ(log, (std::vector<std::string>{"started", "performed", "canceled"}));
  EXPECT_EQ(performedFrames, 1);
  // The log is not cleared, so this second press raises the performed count from 1 to 2. Tap needs
  // two frames, one for the key going down and one for it coming up.
  script().Tap(KeyCode::Escape);
  Step(2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "performed"), 2);
}

// One interaction string with the phases it must report. onPress covers the press and one further
// held frame; onRelease covers what follows once the log has been emptied.
struct PressCase {
  const char* interactions;
  std::vector<std::string> onPress;
  std::vector<std::string> onRelease;
};

class PressInteractionTest : public InputActionTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressInteractionTest, ReportsPhasesOfTheBehavior) {
  const PressCase& c = GetParam();
  // Building the asset by calls leaves a single action and a single binding, joined by the action
  // name "Act", so nothing but the interaction string can change the phases.
  InputActionAsset asset("Press");
  InputActionMap& map = asset.AddActionMap("Map");
  InputAction& action = map.AddAction("Act", InputActionType::Button);
  action.SetInteractions(c.interactions);
  InputBinding binding;
  binding.path = "<Keyboard>/space";
  binding.action = "Act";
  map.AddBinding(binding);
  std::vector<std::string> log;
  Record(action, log);
  map.Enable();
  script().Press(KeyCode::Space);
  // The second frame only holds the key and must add no phase.
  Step(2);
  EXPECT_EQ(log, c.onPress) << c.interactions;
  log.clear();
  script().Release(KeyCode::Space);
  Step();
  EXPECT_EQ(log, c.onRelease) << c.interactions;
  // The flag follows the key, not the phases: it must be set even for the behaviors that report
  // performed instead of canceled on release.
  EXPECT_TRUE(action.WasReleasedThisFrame());
}

// An empty string acts like plain Press: performed on the way down, canceled on the way up. With
// behavior=1 performed waits for the release, and with behavior=2 it comes at both ends; neither
// of these reports canceled.
INSTANTIATE_TEST_SUITE_P(Behaviors, PressInteractionTest,
                         ::testing::Values(PressCase{"", {"started", "performed"}, {"canceled"}},
                                           PressCase{"Press", {"started", "performed"}, {"canceled"}},
                                           PressCase{"Press(behavior=1)", {"started"}, {"performed"}},
                                           PressCase{"Press(behavior=2)", {"started", "performed"}, {"performed"}}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           return fmt::format("Interactions {}", c.interactions);
                         }));

struct MoveCase {
  const char* action;
  std::vector<KeyCode> keys;
  Vec2 expected;
};

class CompositeTest : public InputActionTest, public ::testing::WithParamInterface<MoveCase> {};

// Mode 0 (the default) normalises the vector, so a diagonal has length 1; mode 1 keeps the
// digital sum.
TEST_P(CompositeTest, ReadsWasdAsVector) {
  const MoveCase& c = GetParam();
  auto asset = InputActionAsset::FromJson(kFixture);
  asset->Enable();
  // All keys go down before the single Step, so the composite sees the combination in one frame
  // and not one key after another.
  for (KeyCode k : c.keys) script().Press(k);
  Step();
  const Vec2 v = asset->FindAction(c.action)->ReadValue<Vec2>();
  // Normalising a diagonal rounds, so the components are compared within 1e-5 and not exactly.
  EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
  EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
}

// W and D add up to (1, 1), whose length is sqrt(2); dividing by it leaves sqrt(0.5), about
// 0.7071, in each component.
const float kDiag = std::sqrt(0.5f);
// W with S cancels out, so mode 0 must also cope with a vector of length zero and return (0, 0). W
// with D gives (0.7071, 0.7071) for Move but (1, 1) for MoveRaw, which tells the two modes apart.
INSTANTIATE_TEST_SUITE_P(Keys, CompositeTest,
                         ::testing::Values(MoveCase{"Move", {}, {0, 0}}, MoveCase{"Move", {KeyCode::W}, {0, 1}},
                                           MoveCase{"Move", {KeyCode::A}, {-1, 0}},
                                           MoveCase{"Move", {KeyCode::W, KeyCode::D}, {kDiag, kDiag}},
                                           MoveCase{"Move", {KeyCode::W, KeyCode::S}, {0, 0}},
                                           MoveCase{"MoveRaw", {KeyCode::W, KeyCode::D}, {1, 1}},
                                           MoveCase{"MoveRaw", {KeyCode::S, KeyCode::A}, {-1, -1}}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           // googletest needs a different name for each case and the action name
                           // repeats, so the keys are appended, as in "Move WD"; an empty key list
                           // becomes "NoKey".
                           std::string keys;
                           // The last branch labels whatever is not W, A or S as D, so a case with
                           // another key needs a branch of its own.
                           for (KeyCode key : c.keys)
                             keys += key == KeyCode::W ? "W" : key == KeyCode::A ? "A" : key == KeyCode::S ? "S" : "D";
                           return fmt::format("{} {}", c.action, keys.empty() ? "NoKey" : keys);
                         }));

TEST_F(InputActionTest, ShippedMoveReadsWasd) {
  auto asset = InputActionAsset::LoadShipped("PlayerInput");
  asset->Enable();
  script().Press(KeyCode::W);
  Step();
  EXPECT_EQ(asset->FindAction("Player/Move")->ReadValue<Vec2>(), Vec2(0, 1));
}

// W alone gives started and performed. Adding D turns the vector into a diagonal, the second
// performed; releasing W leaves (1, 0), the third. D is queued to come up one frame later, which
// brings the vector back to zero and reports canceled instead of performed.
TEST_F(InputActionTest, ValueActionStartsOnActuationAndCancelsAtRest) {
  auto asset = InputActionAsset::FromJson(kFixture);
  InputAction& move = *asset->FindAction("Move");
  std::vector<std::string> log;
  Record(move, log);
  asset->Enable();
  script().Press(KeyCode::W);
  Step();
  script().Press(KeyCode::D);
  Step();
  script().Release(KeyCode::W);
  script().Queue(1, InputEvent::KeyUp(KeyCode::D));
  Step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"started", "performed", "performed", "performed", "canceled"}));
}

// W is already down when the asset is enabled, so no key event arrives afterwards. The listeners
// are attached after Enable and still hear started, so the initial check has to happen in the
// following Step and not inside Enable.
TEST_F(InputActionTest, InitialStateCheckSeesAKeyHeldBeforeEnabling) {
  auto asset = InputActionAsset::FromJson(kFixture);
  script().Press(KeyCode::W);
  Step();
  asset->Enable();
  std::vector<std::string> moveLog;
  std::vector<std::string> rawLog;
  Record(*asset->FindAction("Move"), moveLog);    // initial state check on
  Record(*asset->FindAction("MoveRaw"), rawLog);  // off
  Step();
  EXPECT_EQ(moveLog, (std::vector<std::string>{"started", "performed"}));
  EXPECT_TRUE(rawLog.empty());
}

TEST_F(InputActionTest, BindingMaskKeepsOnlyItsGroup) {
  auto asset = InputActionAsset::FromJson(kFixture);
  InputAction& fire = *asset->FindAction("Fire");
  // With the mask on Keyboard, the mouse press must not reach Fire, yet the button stays down for
  // the rest of the test.
  asset->SetBindingMask(InputBinding::MaskByGroup("Keyboard"));
  asset->Enable();
  script().PressMouse(0);
  Step();
  EXPECT_FALSE(fire.IsPressed()) << "the mouse binding is masked out";
  script().Press(KeyCode::Space);
  Step();
  EXPECT_TRUE(fire.WasPressedThisFrame());

  // Changing the mask on an enabled asset must take effect without a new mouse event: Space is
  // released and its binding masked out, so Fire can be pressed only through the button held since
  // earlier.
  asset->SetBindingMask(InputBinding::MaskByGroup("Mouse"));
  script().Release(KeyCode::Space);
  script().Press(KeyCode::W);
  Step();
  EXPECT_TRUE(fire.IsPressed()) << "the mouse button is still held";
  EXPECT_EQ(asset->FindAction("Move")->ReadValue<Vec2>(), Vec2(0, 0)) << "WASD parts are in the Keyboard group";
  InputAction* found = nullptr;
  // The index counts from zero: of Fire's bindings, Space is 0 and the left mouse button is 1. The
  // owning action comes back through the second argument.
  EXPECT_EQ(asset->FindBinding(InputBinding::MaskByGroup("Mouse"), found), 1);
  EXPECT_EQ(found, &fire);
}

TEST_F(InputActionTest, AbsentDeviceDeactivatesItsBindings) {
  auto asset = InputActionAsset::FromJson(kFixture);
  asset->Enable();
  // The device goes away after enabling, so bindings that were already active have to drop out.
  // The key press is still scripted, but Fire must not see it through a removed keyboard.
  InputSystem::Current().RemoveDevice("Keyboard");
  script().Press(KeyCode::Space);
  Step();
  EXPECT_FALSE(asset->FindAction("Fire")->IsPressed());
}

TEST_F(InputActionTest, TouchActionsFollowTheMouse) {
  auto asset = InputActionAsset::LoadShipped("PlayerInput");
  asset->Enable();
  InputAction& touch = *asset->FindAction("Player/Touch");
  InputAction& position = *asset->FindAction("Player/TouchPosition");
  // Click moves the pointer and presses in one frame and releases in the next. The release flag
  // lasts for that one frame, so it is gone in the third.
  script().Click({200, 120});
  Step();
  EXPECT_TRUE(touch.WasPressedThisFrame());
  EXPECT_EQ(position.ReadValue<Vec2>(), Vec2(200, 120));
  Step();
  EXPECT_TRUE(touch.WasReleasedThisFrame());
  Step();
  EXPECT_FALSE(touch.WasReleasedThisFrame());
}

TEST_F(InputActionTest, TapWithinOneFrameIsPressedAndReleased) {
  auto asset = InputActionAsset::FromJson(kFixture);
  asset->Enable();
  std::vector<std::string> log;
  Record(*asset->FindAction("Fire"), log);
  // Both events land in the same frame. An action that looked only at the key's final state would
  // miss the tap, so both flags and all three phases must still be reported.
  script().Press(KeyCode::Space);
  script().Release(KeyCode::Space);
  Step();
  EXPECT_TRUE(asset->FindAction("Fire")->WasPressedThisFrame());
  EXPECT_TRUE(asset->FindAction("Fire")->WasReleasedThisFrame());
  EXPECT_EQ(log, (std::vector<std::string>{"started", "performed", "canceled"}));
}

// The asset is never enabled. Reading the value of such an action gives zero and does not throw,
// even while W is held.
TEST_F(InputActionTest, DisabledActionIsSilentAndReadsZero) {
  auto asset = InputActionAsset::FromJson(kFixture);
  std::vector<std::string> log;
  Record(*asset->FindAction("Fire"), log);
  script().Press(KeyCode::Space);
  script().Press(KeyCode::W);
  Step();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(asset->FindAction("Move")->ReadValue<Vec2>(), Vec2(0, 0));
  EXPECT_FALSE(asset->FindAction("Fire")->WasPressedThisFrame());
}

TEST_F(InputActionTest, DisablingAnActionInProgressCancelsIt) {
  auto asset = InputActionAsset::FromJson(kFixture);
  std::vector<std::string> log;
  Record(*asset->FindAction("Fire"), log);
  asset->Enable();
  script().Press(KeyCode::Space);
  Step();
  // Disable reports canceled at once, with no Step in between, so a listener that began something
  // on started gets its end.
  asset->Disable();
  EXPECT_EQ(log.back(), "canceled");
  EXPECT_EQ(asset->FindAction("Fire")->phase(), InputActionPhase::Disabled);
}

TEST_F(InputActionTest, FindActionOnAMissingNameThrowsNamingIt) {
  auto asset = InputActionAsset::FromJson(kFixture);
  // The three names cover a bare action name, a known map with an unknown action, and an unknown
  // map. The message must contain the name exactly as asked for; passing false turns the error
  // into a null result.
  for (const char* name : {"Jump", "Play/Jump", "Nope/Fire"}) {
    try {
      (void)asset->FindAction(name);
      FAIL() << name;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
    EXPECT_EQ(asset->FindAction(name, false), nullptr);
  }
  EXPECT_THROW((void)asset->FindActionMap("Menu"), std::invalid_argument);
  EXPECT_NE(asset->FindAction("play/fire"), nullptr) << "names compare without case";
}

TEST_F(InputActionTest, ReadingTheWrongValueTypeIsAnError) {
  auto asset = InputActionAsset::FromJson(kFixture);
  // The requested type must match the action's control: the vector action refuses float and the
  // button refuses Vec2, instead of converting.
  EXPECT_THROW((void)asset->FindAction("Move")->ReadValue<float>(), std::invalid_argument);
  EXPECT_THROW((void)asset->FindAction("Fire")->ReadValue<Vec2>(), std::invalid_argument);
}

TEST_F(InputActionTest, ListenerExceptionIsLoggedAndOthersRun) {
  auto asset = InputActionAsset::FromJson(kFixture);
  InputAction& fire = *asset->FindAction("Fire");
  // An exception from this listener must not come out of Step or end the action's processing:
  // canceled, reported when the key comes up a frame later, still has to reach its own listener.
  fire.performed += [](InputAction::CallbackContext&) { throw std::runtime_error("listener broke"); };
  bool canceled = false;
  fire.canceled += [&](InputAction::CallbackContext&) { canceled = true; };
  asset->Enable();
  script().Tap(KeyCode::Space);
  Step(2);
  EXPECT_TRUE(canceled);
}

// A faulty file and a piece of text its error message must contain, so that the message leads to
// the cause.
struct BadFile {
  const char* json;
  const char* mentions;
};

class BadActionFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadActionFileTest, IsAnErrorSayingWhy) {
  try {
    (void)InputActionAsset::FromJson(GetParam().json, "bad.inputactions");
    FAIL() << GetParam().json;
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
  }
}

// The malformed text must be reported with the file name passed to FromJson. The binding to 'B'
// fails because the map has just the action A, and 4e633 is beyond the range of a double (about
// 1.8e308), so it counts as invalid JSON.
INSTANTIATE_TEST_SUITE_P(
    Files, BadActionFileTest,
    ::testing::Values(
        BadFile{"{ not json", "bad.inputactions"},
        BadFile{R"({"maps":[{"name":"M","actions":[{"name":"A","type":"Trigger"}]}]})", "Trigger"},
        BadFile{R"({"maps":[{"name":"M","actions":[{"name":"A"}],"bindings":[{"path":"<Keyboard>/a","action":"B"}]}]})",
                "'B'"},
        BadFile{R"({"maps":[{"name":"M","actions":[{"name":"A","interactions":"Hold"}]}]})", "Hold"},
        BadFile{R"({"maps":[{"name":"M","actions":[{"name":"A","initialStateCheck":"yes"}]}]})", "initialStateCheck"},
        BadFile{R"({"maps":[{"name":"M","actions":[{"name":"A","pressPoint":4e633}]}]})", "not valid JSON"},
        BadFile{
            R"json({"maps":[{"name":"M","actions":[{"name":"A"}],"bindings":[{"path":"<Keyboard>/a","action":"A","interactions":"Press(behavior=3)"}]}]})json",
            "behavior: 3"}),
    ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("Mentions {}", c.mentions); }));

TEST_F(InputActionTest, AssetOutlivingItsWorldIsSafe) {
  auto asset = InputActionAsset::FromJson(kFixture);
  asset->Enable();
  // The world goes away while the asset is still enabled, so Disable and the asset's destructor
  // both run with no world left. There is no expectation to check; passing means that neither of
  // them fails.
  world.reset();
  asset->Disable();
  asset.reset();
}

}  // namespace
}  // namespace engine
