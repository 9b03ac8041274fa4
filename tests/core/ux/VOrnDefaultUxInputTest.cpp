// Tests of the default UX's input wrapper and switch: the embedded map is the shipped one,
// Back follows the escape key, callbacks are set without duplicates, and the switch raises
// its event before moving and colouring its knob.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/ux/VOrnDefaultUxInput.h"
#include "core/ux/VOrnToggle.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/UiObject.h"
#include "tests/support/TestWorld.h"

namespace vorn {
namespace {

// Escape taps are scripted through the input system and run through real frames, so the tests see
// what a wrapper's callbacks get from a key press. An action reaches its receiver only if the
// wrapper is enabled and the receiver is the one currently set. The switch tests further down use
// a separate fixture and need no input, since they call the switch directly.
class VOrnDefaultUxInputTest : public engine::testing::TestWorld {
 protected:
  void TapEscape() {
    engine::InputSystem::Current().Scripted().Tap(engine::KeyCode::Escape);
    Step(2);
  }
};

// Counts every callback in calls and only the performed phase in performed, because one key press
// reports several phases.
struct CountingReceiver : VOrnDefaultUxInput::IInputActions {
  void OnBack(engine::InputAction::CallbackContext& context) override {
    ++calls;
    if (context.performed()) ++performed;
  }
  int calls = 0;
  int performed = 0;
};

TEST_F(VOrnDefaultUxInputTest, TheEmbeddedMapIsTheShippedOne) {
  std::ifstream in(std::string(RAILWARDEN_ASSETS_DIR) + "/input/DefaultUxInput.inputactions");
  std::stringstream shipped;
  shipped << in.rdbuf();
  // Both sides are parsed before the comparison, so spacing and key order do not matter. If the
  // file cannot be opened, the text is empty and the parse throws, so a missing file fails the
  // test.
  EXPECT_EQ(nlohmann::json::parse(VOrnDefaultUxInput::Json()), nlohmann::json::parse(shipped.str()));

  VOrnDefaultUxInput input;
  EXPECT_EQ(input.asset().name(), "VOrnDefaultUxInput");
  EXPECT_EQ(input.Input().Get().id(), "8758b8db-bed9-4e86-b6d3-127ece69c89e");
  EXPECT_EQ(input.Input().Back().id(), "548e6383-78c9-44c3-9ec6-410791086428");
  EXPECT_EQ(input.Input().Back().type(), engine::InputActionType::Button);
  EXPECT_EQ(input.bindings().size(), 2u);
  EXPECT_EQ(input.KeyboardScheme().bindingGroup, "Keyboard");
  EXPECT_EQ(input.TouchScheme().devices.at(0).devicePath, "<Touchscreen>");
  // The path is the map's name and the action's name, and the pointer must be to the same action
  // object, not an equal copy.
  EXPECT_EQ(input.FindAction("Input/Back"), &input.Input().Back());
  EXPECT_TRUE(input.Contains(input.Input().Back()));
}

TEST_F(VOrnDefaultUxInputTest, CallbacksFollowEscapeOnceAndLeaveWhenReplaced) {
  VOrnDefaultUxInput input;
  input.Enable();
  CountingReceiver first;
  CountingReceiver second;
  input.Input().SetCallbacks(&first);
  // A second subscription would make one tap count as two performed calls in the check below.
  input.Input().SetCallbacks(&first);  // not subscribed twice
  TapEscape();
  EXPECT_EQ(first.performed, 1);
  // The total is stored because the number of phases is not fixed here; after the replacement it
  // must simply stop growing.
  const int firstCalls = first.calls;
  EXPECT_GE(firstCalls, 2);  // started and performed at least

  input.Input().SetCallbacks(&second);
  TapEscape();
  EXPECT_EQ(first.calls, firstCalls);
  EXPECT_EQ(second.performed, 1);

  // Passing null removes the current receiver and sets no new one.
  input.Input().SetCallbacks(nullptr);
  TapEscape();
  EXPECT_EQ(second.performed, 1);
}

TEST_F(VOrnDefaultUxInputTest, ADisabledWrapperIgnoresEscape) {
  VOrnDefaultUxInput input;
  CountingReceiver receiver;
  // The receiver is set but Enable is never called, which shows that setting callbacks does not
  // switch the action on.
  input.Input().SetCallbacks(&receiver);
  TapEscape();
  EXPECT_EQ(receiver.calls, 0);
  input.Dispose();
  // After Dispose the wrapper no longer has an asset, and asking for it throws instead of
  // returning a dead reference.
  EXPECT_THROW(static_cast<void>(input.asset()), std::logic_error);
}

class VOrnToggleTest : public engine::testing::TestWorld {
 protected:
  VOrnToggleTest() {
    engine::GameObject& track = engine::ui::UiObject::Create("Toggle");
    toggle = &track.AddComponent<VOrnToggle>();
    engine::GameObject& knob = engine::ui::UiObject::Create("Knob", &track.transform());
    image = &knob.AddComponent<engine::ui::Image>();
    toggle->imageToggle = engine::Ref<engine::ui::Image>(image);
    toggle->colorEnable = engine::Color(1, 0, 0, 1);
    toggle->colorDisable = engine::Color(0, 1, 0, 1);
    // Records the knob's position at the moment of the event, which lets a test prove that the
    // event comes before the move.
    toggle->handleUpdateState.AddListener([this](bool v) {
      raised.push_back(v);
      knobXAtRaise.push_back(image->rectTransform().anchoredPosition().x);
    });
  }
  VOrnToggle* toggle = nullptr;
  engine::ui::Image* image = nullptr;
  std::vector<bool> raised;
  std::vector<float> knobXAtRaise;
};

TEST_F(VOrnToggleTest, InitAndClickRaiseFirstThenColourAndMoveTheKnob) {
  // The click comes before Init and must be ignored: no event is raised and no state changes.
  toggle->OnClick();  // before Init: nothing
  EXPECT_TRUE(raised.empty());

  toggle->Init(true);
  EXPECT_EQ(raised, std::vector<bool>{true});
  EXPECT_FLOAT_EQ(knobXAtRaise.back(), 0.0f);  // the event comes before the knob moves
  EXPECT_EQ(image->color(), toggle->colorDisable);
  EXPECT_FLOAT_EQ(image->rectTransform().anchoredPosition().x, 25.0f);

  toggle->OnClick();
  // The click inverts the state from true to false, and the knob goes from 25 to -25, the same
  // distance on the other side of the centre.
  EXPECT_EQ(raised, (std::vector<bool>{true, false}));
  EXPECT_FALSE(toggle->State());
  EXPECT_EQ(image->color(), toggle->colorEnable);
  EXPECT_FLOAT_EQ(image->rectTransform().anchoredPosition().x, -25.0f);

  toggle->SetState(false);  // the same state is announced again
  EXPECT_EQ(raised.size(), 3u);
}

TEST_F(VOrnToggleTest, TheKnobShowsTheStateAListenerLeaves) {
  bool vetoed = false;
  toggle->handleUpdateState.AddListener([this, &vetoed](bool value) {
    // The listener calls SetState from inside the event, which raises the event again. The flag
    // limits this to one time.
    if (value && !vetoed) {
      vetoed = true;
      toggle->SetState(false);
    }
  });
  toggle->Init(true);
  // Init(true) continues after the inner SetState(false) has returned. It must place the knob by
  // the current state and not by its own argument, or the knob would end at 25.
  EXPECT_FALSE(toggle->State());
  EXPECT_EQ(image->color(), toggle->colorEnable);
  EXPECT_FLOAT_EQ(image->rectTransform().anchoredPosition().x, -25.0f);
}

}  // namespace
}  // namespace vorn
