// The world's per-frame walks (fixed, update, late): their order, what a hook may change in
// the walk it runs in, which components each walk reaches, and the release of destroyed
// objects and components at the end of the frame.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

enum class Hook { Fixed, Update, Late };

// Every per-frame hook call of a test, as "<hook letter><object name>" ("UA" is A's Update,
// "SA" its Start).
std::vector<std::string> gCalls;

// Folds the calls into one line per frame: "F:ABC U:ABC L:ABC" (runs of one hook grouped).
std::string Rendered(const std::vector<std::string>& calls) {
  std::string out;
  char last = 0;
  for (const std::string& call : calls) {
    if (call[0] != last) {
      if (!out.empty()) out += ' ';
      out += call[0];
      out += ':';
      last = call[0];
    }
    out += call.substr(1);
  }
  return out;
}

// Overrides every walked hook; runs `action` once, from the hook it is armed for.
class Actor : public Behaviour {
 public:
  void Start() override { Note('S'); }
  void FixedUpdate() override { Run('F', Hook::Fixed); }
  void Update() override { Run('U', Hook::Update); }
  void LateUpdate() override { Run('L', Hook::Late); }

  std::function<void()> action;
  Hook armedFor = Hook::Update;

 private:
  void Note(char hook) { gCalls.push_back(hook + gameObject().Name()); }
  void Run(char hook, Hook which) {
    Note(hook);
    if (action && which == armedFor) std::exchange(action, nullptr)();
  }
};

struct WalkCase {
  std::string what;
  Hook hook;
  // Run from A's hook; A, B and C are on their own objects, created in that order.
  std::function<void(Actor& a, Actor& b, Actor& c)> action;
  // The frame the action runs in and the one after it.
  std::string frame;
  std::string next;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.what; }

const char* HookName(Hook hook) {
  switch (hook) {
    case Hook::Fixed:
      return "FixedUpdate";
    case Hook::Update:
      return "Update";
    case Hook::Late:
      return "LateUpdate";
  }
  return "?";
}

class CaptureLog : public ILogSink {
 public:
  void Write(const LogEntry& entry) override { entries.push_back(entry); }
  std::vector<LogEntry> entries;
};

// One fixed step per frame, so each frame shows one call of every hook.
class WalkTest : public testing::TestWorld {
 protected:
  WalkTest() : TestWorld(0.02f) { gCalls.clear(); }

  Actor& Make(const std::string& name) { return GameObject::Create(name).AddComponent<Actor>(); }
  // Steps one frame and returns its calls.
  std::string Frame() {
    gCalls.clear();
    Step();
    return Rendered(gCalls);
  }
};

// An actor whose hooks cannot be named from outside, so the walks call it through the
// virtual hooks rather than through its type.
class HiddenActor final : public Actor {
 private:
  void FixedUpdate() override { Actor::FixedUpdate(); }
  void Update() override { Actor::Update(); }
  void LateUpdate() override { Actor::LateUpdate(); }
};

enum class Dispatch { ByType, Virtual };
void PrintTo(Dispatch d, std::ostream* os) { *os << (d == Dispatch::ByType ? "by type" : "virtual"); }

class WalkChangeTest : public WalkTest, public ::testing::WithParamInterface<std::tuple<WalkCase, Dispatch>> {
 protected:
  Actor& MakeAs(Dispatch dispatch, const std::string& name) {
    GameObject& go = GameObject::Create(name);
    return dispatch == Dispatch::ByType ? go.AddComponent<Actor>() : go.AddComponent<HiddenActor>();
  }
};

TEST_P(WalkChangeTest, ChangesMadeByAHookApplyAsTheWalkRules) {
  const auto& [param, dispatch] = GetParam();
  Actor& a = MakeAs(dispatch, "A");
  Actor& b = MakeAs(dispatch, "B");
  Actor& c = MakeAs(dispatch, "C");
  Step();
  ASSERT_EQ(Frame(), "F:ABC U:ABC L:ABC");
  a.armedFor = param.hook;
  a.action = [&] { param.action(a, b, c); };
  const std::string frame = Frame();
  const std::string next = Frame();
  EXPECT_EQ(frame, param.frame);
  EXPECT_EQ(next, param.next);
}

Actor& AddD() { return GameObject::Create("D").AddComponent<Actor>(); }

// Hooks that change the walk: a behaviour switched off is skipped at once; one switched on
// during a walk waits for the next walk (after its Start), and a re-enabled one goes after
// the others; a deferred destroy lets the frame finish.
std::vector<WalkCase> WalkCases() {
  std::vector<WalkCase> cases;
  const auto add = [&](std::string what, std::function<void(Actor&, Actor&, Actor&)> action,
                       std::array<std::string, 3> frames, std::array<std::string, 3> nexts) {
    for (Hook hook : {Hook::Fixed, Hook::Update, Hook::Late}) {
      const auto i = static_cast<size_t>(hook);
      cases.push_back({fmt::format("{} in {}", what, HookName(hook)), hook, action, frames[i], nexts[i]});
    }
  };
  add("disable a later one", [](Actor&, Actor& b, Actor&) { b.SetEnabled(false); },
      {"F:AC U:AC L:AC", "F:ABC U:AC L:AC", "F:ABC U:ABC L:AC"},
      {"F:AC U:AC L:AC", "F:AC U:AC L:AC", "F:AC U:AC L:AC"});
  add("deactivate a later one's object", [](Actor&, Actor& b, Actor&) { b.gameObject().SetActive(false); },
      {"F:AC U:AC L:AC", "F:ABC U:AC L:AC", "F:ABC U:ABC L:AC"},
      {"F:AC U:AC L:AC", "F:AC U:AC L:AC", "F:AC U:AC L:AC"});
  add("disable and re-enable a later one",
      [](Actor&, Actor& b, Actor&) {
        b.SetEnabled(false);
        b.SetEnabled(true);
      },
      {"F:AC U:ACB L:ACB", "F:ABC U:AC L:ACB", "F:ABC U:ABC L:AC"},
      {"F:ACB U:ACB L:ACB", "F:ACB U:ACB L:ACB", "F:ACB U:ACB L:ACB"});
  add("disable and re-enable itself",
      [](Actor& a, Actor&, Actor&) {
        a.SetEnabled(false);
        a.SetEnabled(true);
      },
      {"F:ABC U:BCA L:BCA", "F:ABC U:ABC L:BCA", "F:ABC U:ABC L:ABC"},
      {"F:BCA U:BCA L:BCA", "F:BCA U:BCA L:BCA", "F:BCA U:BCA L:BCA"});
  add("add a new one", [](Actor&, Actor&, Actor&) { AddD(); },
      {"F:ABC S:D U:ABCD L:ABCD", "F:ABC U:ABC L:ABC", "F:ABC U:ABC L:ABC"},
      {"F:ABCD U:ABCD L:ABCD", "F:ABC S:D U:ABCD L:ABCD", "F:ABC S:D U:ABCD L:ABCD"});
  add("destroy a later one", [](Actor&, Actor& b, Actor&) { Destroy(b.gameObject()); },
      {"F:ABC U:ABC L:ABC", "F:ABC U:ABC L:ABC", "F:ABC U:ABC L:ABC"},
      {"F:AC U:AC L:AC", "F:AC U:AC L:AC", "F:AC U:AC L:AC"});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Walks, WalkChangeTest,
                         ::testing::Combine(::testing::ValuesIn(WalkCases()),
                                            ::testing::Values(Dispatch::ByType, Dispatch::Virtual)),
                         ::railwarden::testing::NameCasesBy([](const std::tuple<WalkCase, Dispatch>& c) {
                           return std::get<0>(c).what + (std::get<1>(c) == Dispatch::ByType ? " by type" : " virtual");
                         }));

TEST_F(WalkTest, AThrowingHookIsLoggedAndTheWalkGoesOn) {
  Actor& a = Make("A");
  Make("B");
  Step();
  a.action = [] { throw std::runtime_error("hook failed"); };
  auto sink = std::make_shared<CaptureLog>();
  Log::AddSink(sink);
  const std::string frame = Frame();
  Log::RemoveSink(sink);
  EXPECT_EQ(frame, "F:AB U:AB L:AB");
  ASSERT_EQ(sink->entries.size(), 1u);
  EXPECT_NE(sink->entries[0].text.find("hook failed"), std::string::npos);
}

// ---- which components each walk reaches ----

// Record the hooks they override, each in another way of overriding.
class OnlyLate : public Behaviour {
 public:
  void LateUpdate() override { gCalls.push_back("L" + gameObject().Name()); }
};
class Intermediate : public Behaviour {
 public:
  void Update() override { gCalls.push_back("U" + gameObject().Name()); }
};
class InheritsUpdate : public Intermediate {};
class PrivateHooks : public Behaviour {
 private:
  void FixedUpdate() override { gCalls.push_back("F" + gameObject().Name()); }
  void Update() override { gCalls.push_back("U" + gameObject().Name()); }
};
class FinalLate final : public Behaviour {
 public:
  void LateUpdate() final { gCalls.push_back("L" + gameObject().Name()); }
};
template <class Base>
class Mixin : public Base {
 public:
  void Update() override { gCalls.push_back("U" + this->gameObject().Name()); }
};
// An overload beside the override makes the name ambiguous to take the address of.
class Overloaded : public Behaviour {
 public:
  void Update() override { gCalls.push_back("U" + gameObject().Name()); }
  void Update(int) {}
};
// Not a behaviour: plain components get the per-frame hooks too.
class PlainFixed : public Component {
 public:
  void FixedUpdate() override { gCalls.push_back("F" + gameObject().Name()); }
};
class NoHooks : public Behaviour {
 public:
  void Start() override { gCalls.push_back("S" + gameObject().Name()); }
};

TEST_F(WalkTest, EveryWayOfOverridingAHookIsWalked) {
  GameObject::Create("a").AddComponent<OnlyLate>();
  GameObject::Create("b").AddComponent<InheritsUpdate>();
  GameObject::Create("c").AddComponent<PrivateHooks>();
  GameObject::Create("d").AddComponent<FinalLate>();
  GameObject::Create("e").AddComponent<Mixin<Behaviour>>();
  GameObject::Create("f").AddComponent<Overloaded>();
  GameObject::Create("g").AddComponent<PlainFixed>();
  GameObject::Create("h").AddComponent<NoHooks>();
  Step();
  EXPECT_EQ(Frame(), "F:cg U:bcef L:ad");
}

TEST_F(WalkTest, OnlyOverriddenHooksAreNamedForAType) {
  struct Case {
    const char* type;
    FrameHooks hooks;
    FrameHooks expected;
  };
  const Case cases[] = {
      {"NoHooks", FrameHooksOf<NoHooks>(), FrameHooks::None},
      {"Behaviour", FrameHooksOf<Behaviour>(), FrameHooks::None},
      {"OnlyLate", FrameHooksOf<OnlyLate>(), FrameHooks::LateUpdate},
      {"InheritsUpdate", FrameHooksOf<InheritsUpdate>(), FrameHooks::Update},
      {"PrivateHooks", FrameHooksOf<PrivateHooks>(), FrameHooks::FixedUpdate | FrameHooks::Update},
      {"PlainFixed", FrameHooksOf<PlainFixed>(), FrameHooks::FixedUpdate},
      {"Actor", FrameHooksOf<Actor>(), FrameHooks::All},
      {"HiddenActor", FrameHooksOf<HiddenActor>(), FrameHooks::All},
  };
  for (const Case& c : cases) EXPECT_EQ(c.hooks, c.expected) << c.type;
}

TEST_F(WalkTest, AComponentWithNoFrameHooksStillStartsAndLaterOnesKeepTheirOrder) {
  GameObject::Create("h").AddComponent<NoHooks>();
  Make("A");
  GameObject::Create("a").AddComponent<OnlyLate>();
  Make("B");
  EXPECT_EQ(Frame(), "S:hAB U:AB L:AaB");
  EXPECT_EQ(Frame(), "F:AB U:AB L:AaB");
}

// ---- release of what was destroyed ----

// Names of the world's objects, in the world's order.
std::vector<std::string> ObjectNames(const World& world) {
  std::vector<std::string> out;
  for (const auto& go : world.Objects()) out.push_back(go->Name());
  return out;
}

// Labels of the released (freed) trackers.
std::set<std::string> gReleased;

class Tracked : public Behaviour {
 public:
  ~Tracked() override { gReleased.insert(label); }
  std::string label;
};

struct ReleaseCase {
  std::string what;
  std::set<int> objects;     // objects 0..5 destroyed
  std::set<int> components;  // the Tracked component of these objects destroyed
};

void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.what; }

class ReleaseTest : public WalkTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseTest, DestroyedObjectsAndComponentsLeaveAtTheEndOfTheFrameAndTheRestKeepTheirOrder) {
  const ReleaseCase& param = GetParam();
  std::vector<GameObject*> objects;
  for (int i = 0; i < 6; ++i) {
    GameObject& go = GameObject::Create(std::to_string(i));
    go.AddComponent<Actor>();
    go.AddComponent<Tracked>().label = std::to_string(i);
    objects.push_back(&go);
  }
  Step();
  gReleased.clear();
  const std::vector<std::string> before = ObjectNames(*world);
  std::vector<Ref<GameObject>> refs(objects.begin(), objects.end());
  for (int i : param.components) Destroy(*objects[static_cast<size_t>(i)]->GetComponent<Tracked>());
  for (int i : param.objects) Destroy(*objects[static_cast<size_t>(i)]);
  // A new object made after the destroys were asked for lives on, last.
  GameObject::Create("new").AddComponent<Actor>();
  EXPECT_EQ(ObjectNames(*world).size(), before.size() + 1);
  Step();
  // Freed at the end of the frame, not kept: the memory of every destroyed component is gone.
  std::set<std::string> freed;
  for (int i : param.objects) freed.insert(std::to_string(i));
  for (int i : param.components) freed.insert(std::to_string(i));
  EXPECT_EQ(gReleased, freed);

  std::vector<std::string> expected;
  for (const std::string& name : before)
    if (name.size() != 1 || param.objects.count(name[0] - '0') == 0) expected.push_back(name);
  expected.push_back("new");
  EXPECT_EQ(ObjectNames(*world), expected);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const bool gone = param.objects.count(i) != 0;
    ASSERT_EQ(static_cast<bool>(refs[static_cast<size_t>(i)]), !gone);
    if (gone) continue;
    const size_t components = param.components.count(i) != 0 ? 2 : 3;  // the transform, Actor, Tracked
    EXPECT_EQ(objects[static_cast<size_t>(i)]->Components().size(), components);
    EXPECT_NE(objects[static_cast<size_t>(i)]->GetComponent<Actor>(), nullptr);
  }
  // The survivors go on updating, in creation order.
  std::string walkers;
  for (int i = 0; i < 6; ++i)
    if (param.objects.count(i) == 0) walkers += std::to_string(i);
  walkers += "new";
  EXPECT_EQ(Frame(), fmt::format("F:{0} U:{0} L:{0}", walkers));
}

INSTANTIATE_TEST_SUITE_P(Releases, ReleaseTest,
                         ::testing::Values(ReleaseCase{"the first object", {0}, {}},
                                           ReleaseCase{"the last object", {5}, {}},
                                           ReleaseCase{"two in the middle and a component", {2, 3}, {1}},
                                           ReleaseCase{"every object", {0, 1, 2, 3, 4, 5}, {}},
                                           ReleaseCase{"a component and its object together", {4}, {4}},
                                           ReleaseCase{"components only", {}, {0, 5}}),
                         ::railwarden::testing::NameCasesBy([](const ReleaseCase& c) { return c.what; }));

TEST_F(WalkTest, AnObjectDestroyedAtOnceDuringAWalkIsSkippedAndFreedOnlyAtTheFrameEnd) {
  Actor& a = Make("A");
  Actor& b = Make("B");
  b.gameObject().AddComponent<Tracked>().label = "B";
  Make("C");
  Step();
  bool freedDuringWalk = true;
  a.action = [&] {
    world->DestroyImmediate(b.gameObject());
    freedDuringWalk = gReleased.count("B") != 0;
  };
  gReleased.clear();
  EXPECT_EQ(Frame(), "F:ABC U:AC L:AC");
  EXPECT_FALSE(freedDuringWalk);
  EXPECT_EQ(gReleased, std::set<std::string>{"B"});
}

TEST_F(WalkTest, ATransformDestroyedAtOnceOnItsOwnIsRefusedAndItsObjectLivesOn) {
  Actor& a = Make("A");
  EXPECT_THROW(world->DestroyImmediate(a.transform()), std::invalid_argument);
  Step();
  ASSERT_TRUE(a.gameObject().transform().IsAlive());
  a.transform().SetLocalPosition({1, 2, 3});
  EXPECT_EQ(Frame(), "F:A U:A L:A");
}

// Runs its action from its destroy hook.
class OnDestroyAction : public Behaviour {
 public:
  void OnDestroy() override {
    if (action) action();
  }
  std::function<void()> action;
};

TEST_F(WalkTest, ObjectsMadeAndDestroyedByDestroyHooksAreReleasedInTheSameFrame) {
  GameObject& first = GameObject::Create("first");
  GameObject& victim = GameObject::Create("victim");
  GameObject& last = GameObject::Create("last");
  Ref<GameObject> victimRef(&victim);
  first.AddComponent<OnDestroyAction>().action = [&] {
    GameObject::Create("made").AddComponent<Actor>();
    world->DestroyImmediate(victim);
    Destroy(GameObject::Create("short-lived"));
  };
  Step();
  Destroy(first);
  Step();
  EXPECT_FALSE(victimRef);
  // A destroy asked for by a destroy hook is taken in the same frame's destroys.
  EXPECT_EQ(ObjectNames(*world), (std::vector<std::string>{"last", "made"}));
  EXPECT_EQ(&last, world->Objects().front().get());
  EXPECT_EQ(Frame(), "S:made U:made L:made");
}

}  // namespace
}  // namespace engine
