// Animator: clip events (once per play-through, also across big steps and loop wraps),
// transitions on bools and triggers, unknown-parameter warnings, curves driving children by path.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Counts the messages it receives by name.
class EventProbe : public Behaviour {
 public:
  // Keeps the names in arrival order, so a repeated event shows up as a repeated entry. An
  // argument that is not an int leaves lastInt as it was, because get_if then returns null.
  bool OnMessage(std::string_view name, const MessageArg& arg) override {
    received.emplace_back(name);
    if (const int* v = std::get_if<int>(&arg)) lastInt = *v;
    return true;
  }
  [[nodiscard]] int Count(const std::string& name) const {
    return static_cast<int>(std::count(received.begin(), received.end(), name));
  }
  std::vector<std::string> received;
  int lastInt = 0;
};

class AnimatorTest : public testing::TestWorld {
 protected:
  // One state playing a clip of 1 s with an event "Hit" at `eventTime`.
  Animator& MakeAnimated(bool loop, float eventTime) {
    // The clip gets its length, looping and event before the controller takes it. Each call builds
    // a new object and points probe at that object's EventProbe, so a test that calls this several
    // times starts each case with a count of zero.
    auto clip = std::make_shared<AnimationClip>("Swing");
    clip->SetLength(1.0f);
    clip->SetLooping(loop);
    clip->AddEvent({eventTime, "Hit", MessageArg{7}});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState({"Swing", clip});
    GameObject& go = GameObject::Create("Zombie");
    probe = &go.AddComponent<EventProbe>();
    Animator& a = go.AddComponent<Animator>();
    a.SetController(controller);
    return a;
  }
  EventProbe* probe = nullptr;
};

// The expected counts follow from the summed steps. With an event at 0.8 in a 1 s loop, four steps
// of 0.5 cover 2.0 s and pass 0.8 and 1.8, so 2. One step of 3.1 with the event at 0.3 passes 0.3,
// 1.3 and 2.3 but not 3.3, so 3. With the event at 0, three steps of 0.6 cover the start and the
// wrap at 1.0, so 2.
TEST_F(AnimatorTest, ClipEventReachesItsHandlerOncePerPlayThrough) {
  struct Case {
    const char* name;
    bool loop;
    float eventTime;
    std::vector<float> steps;  // seconds passed to Advance
    int expected;
  };
  const std::vector<Case> cases = {
      {"small steps over a mid event", false, 0.5f, {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}, 1},
      {"one step spanning the event", false, 0.5f, {0.9f}, 1},
      {"event at time 0 fires on the first step", false, 0.0f, {0.1f, 0.1f}, 1},
      {"event at the end of a non-looping clip", false, 1.0f, {0.5f, 0.5f, 0.5f, 0.5f}, 1},
      {"looping: once per loop across the wrap", true, 0.8f, {0.5f, 0.5f, 0.5f, 0.5f}, 2},
      {"looping: one step spanning three loops", true, 0.3f, {3.1f}, 3},
      {"looping: event at 0 fires at start and every wrap", true, 0.0f, {0.6f, 0.6f, 0.6f}, 2},
      {"a zero step fires nothing new", false, 0.5f, {0.6f, 0.0f, 0.0f}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Animator& a = MakeAnimated(c.loop, c.eventTime);
    // Advance is called directly and no frame is stepped, so the clip moves by exactly the listed
    // seconds.
    for (float s : c.steps) a.Advance(s);
    EXPECT_EQ(probe->Count("Hit"), c.expected);
    EXPECT_EQ(probe->lastInt, 7) << "the event's argument arrives";
  }
}

TEST_F(AnimatorTest, TheFrameLoopAdvancesOnlyEnabledAnimatorsOnActiveObjects) {
  Animator& a = MakeAnimated(true, 0.5f);  // 1 s loop, frames of 1/60 s
  // 60 frames make 1 s, which passes the event at 0.5 once; the next one would come at 1.5.
  Step(60);
  EXPECT_EQ(probe->Count("Hit"), 1);
  a.SetEnabled(false);
  // These 120 frames would fire twice more if the animator still ran.
  Step(120);
  EXPECT_EQ(probe->Count("Hit"), 1) << "a disabled animator neither advances nor fires";
  a.SetEnabled(true);  // starts the state over
  a.SetSpeed(2.0f);
  // 30 frames at speed 2 play 1 s of clip, which is one more event.
  Step(30);
  EXPECT_EQ(probe->Count("Hit"), 2) << "speed 2 reaches 0.5 s of clip in 15 frames";
  a.gameObject().SetActive(false);
  Step(60);
  EXPECT_EQ(probe->Count("Hit"), 2);
}

TEST_F(AnimatorTest, TransitionsOnBoolAndTriggerAndTriggerIsConsumed) {
  auto controller = std::make_shared<AnimatorController>();
  // Parameters and states are declared before the transitions that name them, because
  // AddTransition throws on an unknown target state or condition parameter.
  controller->AddBool("Dead");
  controller->AddTrigger("Jump");
  controller->AddState({"Walk", nullptr});
  controller->AddState({"Jump", nullptr});
  controller->AddState({"Fall", nullptr});
  controller->AddTransition({.from = "Walk", .to = "Jump", .conditions = {{AnimatorConditionMode::If, "Jump"}}});
  controller->AddTransition({.from = "Jump", .to = "Walk", .conditions = {{AnimatorConditionMode::IfNot, "Dead"}}});
  // An empty source means the transition can start from any state.
  controller->AddTransition({.from = "", .to = "Fall", .conditions = {{AnimatorConditionMode::If, "Dead"}}});
  Animator& a = GameObject::Create("A").AddComponent<Animator>();
  a.SetController(controller);
  EXPECT_TRUE(a.IsInState("Walk"));

  a.SetTrigger("Jump");
  EXPECT_TRUE(a.GetTrigger("Jump"));
  // Dead is still false, so the way back from Jump to Walk is open at once. The state is
  // nevertheless Jump after this call: one Advance takes one transition here, and the return needs
  // the next call.
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInState("Jump"));
  EXPECT_FALSE(a.GetTrigger("Jump")) << "firing the transition consumed the trigger";
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInState("Walk"));
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInState("Walk")) << "no trigger left, so no second jump";

  a.SetBool("Dead", true);
  a.Advance(0.1f);
  EXPECT_EQ(a.GetCurrentStateName(), "Fall");
  // Dead stays true, so the condition of the any-state transition still holds while Fall is
  // already the current state.
  a.Advance(0.1f);
  EXPECT_EQ(a.GetCurrentStateName(), "Fall") << "any-state transitions do not re-enter their target";
}

TEST_F(AnimatorTest, ExitTimeAndNumericConditions) {
  auto clip = std::make_shared<AnimationClip>("StandUp");
  clip->SetLength(2.0f);
  auto controller = std::make_shared<AnimatorController>();
  controller->AddFloat("SpeedMove");
  controller->AddInt("Walk");
  controller->AddState({"StandUp", clip});
  controller->AddState({"Idle", nullptr});
  controller->AddState({"Run", nullptr});
  // With no conditions, the exit time alone decides. It is in normalized time, so 1.0 means the
  // full 2 s of the clip.
  controller->AddTransition({.from = "StandUp", .to = "Idle", .exitTime = 1.0f});
  controller->AddTransition({.from = "Idle",
                             .to = "Run",
                             .conditions = {{AnimatorConditionMode::Greater, "SpeedMove", 0.5f},
                                            {AnimatorConditionMode::Equals, "Walk", 2}}});
  Animator& a = GameObject::Create("A").AddComponent<Animator>();
  a.SetController(controller);
  a.Advance(1.0f);
  EXPECT_NEAR(a.NormalizedTime(), 0.5f, 1e-6f);
  // Normalized time reaches 1.0 in this call, yet the state stays. The exit time is compared with
  // the time earlier calls reached, so the following Advance takes the transition even with a step
  // of zero.
  a.Advance(1.0f);
  EXPECT_TRUE(a.IsInState("StandUp"));
  a.Advance(0.0f);
  EXPECT_TRUE(a.IsInState("Idle")) << "leaves once normalized time reached the exit time";
  // 1.0 is above the threshold of 0.5, but Walk has not been set to 2 yet, so just one of the two
  // conditions holds.
  a.SetFloat("SpeedMove", 1.0f);
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInState("Idle")) << "every condition must hold";
  a.SetInteger("Walk", 2);
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInState("Run"));
}

TEST_F(AnimatorTest, UnknownOrMistypedParameterWarnsAndChangesNothing) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddFloat("SpeedMove", 1.5f);
  controller->AddState({"Idle", nullptr});
  Animator& a = GameObject::Create("Zed").AddComponent<Animator>();
  a.SetController(controller);
  // The capture starts after the setup, so the count of warnings below covers the faulty calls
  // alone.
  ScopedLogCapture log;
  a.SetFloat("Speed", 3.0f);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "'Speed'"));
  EXPECT_FALSE(a.HasParameter("Speed"));
  // The name exists but belongs to a float. The call warns and does not convert the value, so 1.5
  // remains.
  a.SetInteger("SpeedMove", 4);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "float parameter"));
  EXPECT_FLOAT_EQ(a.GetFloat("SpeedMove"), 1.5f);
  // One warning for each wrong setter call. Asking with HasParameter or reading with GetFloat adds
  // none.
  EXPECT_EQ(log->Count(LogLevel::Warning), 2);
  a.Play("Nowhere");
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "Nowhere"));
  EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorTest, ControllerRejectsBrokenGraphs) {
  AnimatorController c;
  // One bool and one state are enough for each call below to break a single rule: duplicate state,
  // missing target, no condition or exit time, a numeric comparison on a bool, an undeclared
  // parameter.
  c.AddBool("B");
  c.AddState({"A", nullptr});
  EXPECT_THROW(c.AddState({"A", nullptr}), std::invalid_argument);
  EXPECT_THROW(c.AddTransition({.from = "A", .to = "Missing", .exitTime = 1.0f}), std::invalid_argument);
  EXPECT_THROW(c.AddTransition({.from = "A", .to = "A"}), std::invalid_argument) << "would fire every frame";
  EXPECT_THROW(c.AddTransition({.from = "A", .to = "A", .conditions = {{AnimatorConditionMode::Greater, "B", 1}}}),
               std::invalid_argument);
  EXPECT_THROW(c.AddTransition({.from = "A", .to = "A", .conditions = {{AnimatorConditionMode::If, "Nope"}}}),
               std::invalid_argument);
  EXPECT_THROW((void)ParseAnimatedProperty("position.x"), std::invalid_argument);
}

TEST_F(AnimatorTest, CurvesMoveChildTransformsByPath) {
  GameObject& root = GameObject::Create("Zombie");
  GameObject& body = GameObject::Create("Body");
  GameObject& arm = GameObject::Create("ArmL");
  // Passing false keeps the local values when the parent changes. Curve paths start below the
  // animator's object, so the arm is "Body/ArmL" and the root's own name does not appear.
  body.transform().SetParent(&root.transform(), false);
  arm.transform().SetParent(&body.transform(), false);
  // The y value is overwritten by a curve below, while x has no curve and must still be 0.3 after
  // the clip has played.
  arm.transform().SetLocalPosition({0.3f, 0.5f, 0});

  auto clip = std::make_shared<AnimationClip>("Wave");
  clip->SetLooping(true);
  // Linear takes start time, start value, end time and end value. Halfway, at 0.5 s, the three
  // valid curves give 45 degrees, a y of 1.0 and an x scale of 2.
  clip->SetCurve("Body/ArmL", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 1, 90));
  clip->SetCurve("Body/ArmL", "localPosition.y", AnimationCurve::Linear(0, 0.5f, 1, 1.5f));
  clip->SetCurve("Body", "localScale.x", AnimationCurve::Linear(0, 1, 1, 3));
  clip->SetCurve("Missing/Bone", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));  // ignored
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState({"Wave", clip});
  Animator& a = root.AddComponent<Animator>();
  a.SetController(controller);

  a.Advance(0.5f);
  EXPECT_NEAR(arm.transform().LocalEulerAngles().z, 45.0f, 1e-3f);
  EXPECT_NEAR(arm.transform().LocalPosition().y, 1.0f, 1e-5f);
  EXPECT_NEAR(arm.transform().LocalPosition().x, 0.3f, 1e-6f) << "channels without a curve keep their value";
  EXPECT_NEAR(body.transform().LocalScale().x, 2.0f, 1e-5f);
  EXPECT_NEAR(body.transform().LocalScale().y, 1.0f, 1e-6f);
  // 0.5 + 0.75 is 1.25 s, which wraps to 0.25 s and gives a quarter of 90 degrees.
  a.Advance(0.75f);  // wraps to 0.25 s
  EXPECT_NEAR(arm.transform().LocalEulerAngles().z, 22.5f, 1e-3f);
}

TEST_F(AnimatorTest, ReenablingStartsOverWithDefaults) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddInt("Walk", 1);
  controller->AddState({"Stand", nullptr});
  controller->AddState({"Walk", nullptr});
  Animator& a = GameObject::Create("A").AddComponent<Animator>();
  a.SetController(controller);
  // Both the parameter and the state are moved off their initial values, so a reset of either one
  // can be seen.
  a.SetInteger("Walk", 3);
  a.Play("Walk");
  // No frame passes between the two calls: switching the object off and on is enough to return to
  // the first state and to the declared default of 1.
  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);
  EXPECT_TRUE(a.IsInState("Stand"));
  EXPECT_EQ(a.GetInteger("Walk"), 1);

  // With this set, the current state survives the animator being disabled and enabled again.
  a.SetKeepStateOnDisable(true);
  a.Play("Walk");
  a.SetEnabled(false);
  a.SetEnabled(true);
  EXPECT_TRUE(a.IsInState("Walk"));
}

}  // namespace
}  // namespace engine
