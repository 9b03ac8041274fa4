// Data assets, templates and start-up hooks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"

namespace engine {

struct Effect {
  virtual ~Effect() = default;
  virtual std::unique_ptr<Effect> Clone() const = 0;
  int power = 1;
};
struct Flash : Effect {
  std::unique_ptr<Effect> Clone() const override { return std::make_unique<Flash>(*this); }
};

class TestTuning : public Asset<TestTuning> {
 public:
  float speed = 1;
  std::vector<std::string> names;
  TemplateRef enemy;
  ClonePtr<Effect> effect;  // built in code, cloned deeply
};
class TestOther : public Asset<TestOther> {};

template <>
struct Fields<TestTuning> {
  static constexpr std::string_view Name = "TestTuning";
  static constexpr auto List = std::make_tuple(Field("speed", &TestTuning::speed), Field("names", &TestTuning::names),
                                               Field("enemy", &TestTuning::enemy));
};
template <>
struct Fields<TestOther> {
  static constexpr std::string_view Name = "TestOther";
  static constexpr auto List = std::make_tuple();
};

namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  ResourcesTest() {
    Resources::RegisterType<TestTuning>();
    Resources::RegisterType<TestOther>();
    WorldOptions o;
    o.fixedFrameTime = 1.0f / 60;
    o.assetsDir = std::string(RAILWARDEN_TEST_SOURCE_DIR) + "/engine/core/fixtures";
    world = std::make_unique<World>(o);
  }
  std::unique_ptr<World> world;
};

TEST_F(ResourcesTest, LoadsDeclaredFieldsOnceAndSharesTheInstance) {
  auto t = Resources::Load<TestTuning>("Tuning");
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->speed, 2.5f);
  EXPECT_EQ(t->names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(t->enemy.Name(), "EnemyTemplate");
  EXPECT_EQ(t->Name(), "Tuning");
  EXPECT_EQ(Resources::Load<TestTuning>("Tuning"), t);
  auto a = Resources::Load<TestTuning>("Folder/A");
  EXPECT_FLOAT_EQ(a->speed, 1.0f);  // missing fields keep their defaults
  EXPECT_EQ(Resources::Load<TestTuning>("Missing"), nullptr);
}

TEST_F(ResourcesTest, WrongTypeUnknownFieldAndSortedLoadAll) {
  EXPECT_THROW((void)Resources::Load<TestTuning>("Other"), InvalidCastError);
  try {
    (void)Resources::Load<TestTuning>("Unknown");
    FAIL() << "an unknown field must be an error";
  } catch (const JsonError& e) {
    EXPECT_NE(std::string(e.what()).find("sped"), std::string::npos);
  }
  auto all = Resources::LoadAll<TestTuning>("Folder");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->Name(), "A");
  EXPECT_EQ(all[1]->Name(), "B");
}

TEST_F(ResourcesTest, CloneIsDeepWithANewIdentity) {
  auto t = Resources::Load<TestTuning>("Tuning");
  t->effect = ClonePtr<Effect>(std::make_unique<Flash>());
  auto copy = Resources::Instantiate(*t);
  EXPECT_NE(copy->GetInstanceID(), t->GetInstanceID());
  EXPECT_EQ(copy->names, t->names);
  ASSERT_NE(copy->effect, nullptr);
  EXPECT_NE(copy->effect.get(), t->effect.get());
  copy->effect->power = 9;
  EXPECT_EQ(t->effect->power, 1);
  EXPECT_NE(dynamic_cast<Flash*>(copy->effect.get()), nullptr);
}

class Hooked : public Behaviour {
 public:
  static inline std::vector<std::string>* calls = nullptr;
  void Awake() override { calls->push_back(gameObject().Name() + ".Awake"); }
  void OnEnable() override { calls->push_back(gameObject().Name() + ".OnEnable"); }
};

TEST_F(ResourcesTest, InstantiateBuildsTheWholeTemplateBeforeHooksAndPlacesIt) {
  std::vector<std::string> calls;
  Hooked::calls = &calls;
  Templates::Register("Pair", [] {
    GameObject& root = GameObject::Create("Root");
    root.AddComponent<Hooked>();
    GameObject& child = GameObject::Create("Child");
    child.transform().SetParent(&root.transform(), false);
    child.transform().SetLocalPosition({0, 1, 0});
    child.AddComponent<Hooked>();
    return std::ref(root);
  });
  GameObject& parent = GameObject::Create("Parent");
  parent.transform().SetPosition({5, 0, 0});
  GameObject& made = Instantiate(TemplateRef("Pair"), &parent.transform());
  EXPECT_EQ(calls, (std::vector<std::string>{"Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable"}));
  EXPECT_EQ(made.transform().Parent(), &parent.transform());
  EXPECT_FLOAT_EQ(made.transform().GetChild(0).Position().x, 5.0f);
  EXPECT_THROW(Instantiate(TemplateRef("NoSuch")), std::invalid_argument);
  EXPECT_THROW(Instantiate(TemplateRef()), std::invalid_argument);
}

TEST(StartupHooksTest, PhasesRunInOrderAndAFailingHookDoesNotStopTheOthers) {
  StartupHooks::Clear();
  std::vector<std::string> calls;
  StartupHooks::Register(StartupPhase::AfterSceneLoad, "after", [&] { calls.push_back("after"); });
  StartupHooks::Register(StartupPhase::SubsystemRegistration, "reg1", [&] { calls.push_back("reg1"); });
  StartupHooks::Register(StartupPhase::SubsystemRegistration, "bad", [] { throw std::runtime_error("x"); });
  StartupHooks::Register(StartupPhase::SubsystemRegistration, "reg2", [&] { calls.push_back("reg2"); });
  StartupHooks::Register(StartupPhase::BeforeSceneLoad, "before", [&] { calls.push_back("before"); });
  SceneRegistry::Register("HookScene", "", [&](Scene) { calls.push_back("scene"); });
  World world(WorldOptions{.fixedFrameTime = 1.0f / 60});
  BootFirstScene("HookScene");
  EXPECT_EQ(calls, (std::vector<std::string>{"reg1", "reg2", "before", "scene", "after"}));
  StartupHooks::Clear();
}

}  // namespace
}  // namespace engine
