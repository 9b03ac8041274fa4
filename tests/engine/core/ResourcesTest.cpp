// Data assets, templates and start-up hooks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Shader.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// Tests asset loading, cloning, templates and start-up hooks against small types declared here.
// The Fields specialisations tell the loader which keys an asset file may hold; the fixture
// registers both asset types and then builds a World whose assets folder is the fixtures folder.
// The Resources calls are static and take no world, so a World has to exist before they are used.
// Asynchronous loads finish only as that world is stepped. Objects that record calls, such as a
// replacement loader and a hooked component, let the tests compare the exact order of events.
struct Effect {
  virtual ~Effect() = default;
  // Lets an owner that holds just a base pointer copy the whole derived object. Each concrete
  // effect must return its own type, since copying through the base would slice it.
  virtual std::unique_ptr<Effect> Clone() const = 0;
  int power = 1;
};
struct Flash : Effect {
  std::unique_ptr<Effect> Clone() const override { return std::make_unique<Flash>(*this); }
};

class TestTuning : public Asset<TestTuning> {
 public:
  // The default differs from the 2.5 in the Tuning asset, so a test can tell a loaded value from
  // an untouched one.
  float speed = 1;
  std::vector<std::string> names;
  TemplateRef enemy;
  ClonePtr<Effect> effect;  // built in code, cloned deeply
};
class TestOther : public Asset<TestOther> {};

template <>
struct Fields<TestTuning> {
  static constexpr std::string_view Name = "TestTuning";
  // The effect member is not listed, so it is not read from asset files. A key that matches no
  // listed field is an error, not something to skip.
  static constexpr auto List = std::make_tuple(Field("speed", &TestTuning::speed), Field("names", &TestTuning::names),
                                               Field("enemy", &TestTuning::enemy));
};
template <>
struct Fields<TestOther> {
  static constexpr std::string_view Name = "TestOther";
  // With no fields declared, this type serves as the wrong type to ask for: the asset named Other
  // holds one.
  static constexpr auto List = std::make_tuple();
};

namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  // Runs again for each test, so the same types are registered repeatedly within one run. Tests
  // that count loaded assets also rely on starting with none loaded.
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
  // Comparing shared pointers compares addresses, so this shows that a second load returns the
  // same object and not an equal one.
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
    // The message must contain the misspelt key, so that whoever edits the asset can find it.
    EXPECT_NE(std::string(e.what()).find("sped"), std::string::npos);
  }
  auto all = Resources::LoadAll<TestTuning>("Folder");
  ASSERT_EQ(all.size(), 2u);
  // An asset's own name is the last part of its load name: Folder/A is loaded by that path but is
  // called A.
  EXPECT_EQ(all[0]->Name(), "A");
  EXPECT_EQ(all[1]->Name(), "B");
}

// Listed names are the names assets load by, however the assets folder and the listed folder
// are written, so a listing finds the very instances a load by name gives.
TEST(ResourcesNamesTest, ListedNamesAreLoadNamesHoweverThePathsAreWritten) {
  Resources::RegisterType<TestTuning>();
  Resources::RegisterType<TestOther>();
  const std::string fixtures = std::string(RAILWARDEN_TEST_SOURCE_DIR) + "/engine/core/fixtures";
  struct Case {
    std::string assetsDir;
    std::string folder;
    std::vector<std::string> names;
  };
  const std::vector<std::string> folder{"Folder/A", "Folder/B"};
  // The first four cases spell the same place differently and must give the same names. An empty
  // folder lists the whole tree, with subfolders kept in the names, and a missing folder gives an
  // empty list, not an error.
  const std::vector<Case> cases{
      {fixtures, "Folder", folder},
      {fixtures + "/./", "Folder", folder},
      {fixtures + "/resources/..", "Folder", folder},
      {fixtures, "Folder/../Folder", folder},
      {fixtures, "", {"Folder/A", "Folder/B", "Other", "Tuning", "Unknown"}},
      {fixtures, "Missing", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assetsDir + " | " + c.folder);
    WorldOptions o;
    o.fixedFrameTime = 1.0f / 60;
    o.assetsDir = c.assetsDir;
    // A new world per case applies that case's assets folder, and it is destroyed before the next
    // one is built.
    World world(o);
    // The full listing includes Unknown, which throws when loaded as TestTuning, so listing must
    // not depend on an asset loading.
    EXPECT_EQ(Resources::AssetNames(c.folder), c.names);
    if (c.folder == "Folder") {
      auto all = Resources::LoadAll<TestTuning>(c.folder);
      ASSERT_EQ(all.size(), 2u);
      EXPECT_EQ(all[0], Resources::Load<TestTuning>("Folder/A"));
    }
  }
}

TEST_F(ResourcesTest, CloneIsDeepWithANewIdentity) {
  auto t = Resources::Load<TestTuning>("Tuning");
  t->effect = ClonePtr<Effect>(std::make_unique<Flash>());
  auto copy = Resources::Instantiate(*t);
  EXPECT_NE(copy->GetInstanceID(), t->GetInstanceID());
  EXPECT_EQ(copy->names, t->names);
  ASSERT_NE(copy->effect, nullptr);
  EXPECT_NE(copy->effect.get(), t->effect.get());
  // If the two assets shared one effect, this write would show through the original, whose power
  // must stay 1.
  copy->effect->power = 9;
  EXPECT_EQ(t->effect->power, 1);
  // The copied effect must still be a Flash, not a bare base object.
  EXPECT_NE(dynamic_cast<Flash*>(copy->effect.get()), nullptr);
}

// Records each call with its arguments and answers with the default's result.
class RecordingLoader : public ResourceLoader {
 public:
  std::vector<std::shared_ptr<ScriptableObject>> FindObjectsOfTypeAll(const AssetType& type) override {
    calls.push_back(fmt::format("FindObjectsOfTypeAll({})", type.Name()));
    return ResourceLoader::FindObjectsOfTypeAll(type);
  }
  std::shared_ptr<Shader> FindShaderByName(const std::string& name) override {
    // Each override records the call before passing it on, so the entry is there even if the
    // default throws.
    calls.push_back(fmt::format("FindShaderByName({})", name));
    return ResourceLoader::FindShaderByName(name);
  }
  std::vector<std::shared_ptr<ScriptableObject>> LoadAll(const std::string& path, const AssetType& type) override {
    calls.push_back(fmt::format("LoadAll({}, {})", path, type.Name()));
    return ResourceLoader::LoadAll(path, type);
  }
  std::shared_ptr<ScriptableObject> Load(const std::string& path, const AssetType& type) override {
    calls.push_back(fmt::format("Load({}, {})", path, type.Name()));
    // Drops the installed loader while this method is still running. The next line still uses this
    // object, so the caller must hold its own reference until the call returns.
    if (uninstallOnLoad) Resources::SetLoader(nullptr);
    return ResourceLoader::Load(path, type);
  }
  std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path, const AssetType& type) override {
    calls.push_back(fmt::format("LoadAsync({}, {})", path, type.Name()));
    return ResourceLoader::LoadAsync(path, type);
  }
  void UnloadAsset(const std::shared_ptr<ScriptableObject>& asset) override {
    calls.push_back(fmt::format("UnloadAsset({})", asset ? asset->Name() : "null"));
    ResourceLoader::UnloadAsset(asset);
  }

  std::vector<std::string> calls;
  bool uninstallOnLoad = false;
};

TEST_F(ResourcesTest, EveryFindAndLoadGoesThroughTheInstalledLoader) {
  auto loader = std::make_shared<RecordingLoader>();
  Resources::SetLoader(loader);
  auto tuning = Resources::Load<TestTuning>("Tuning");
  // LoadAny names no asset type, so the loader is asked for the base type ScriptableObject.
  auto any = Resources::LoadAny("Other");
  auto folder = Resources::LoadAll<TestTuning>("Folder");
  auto loaded = Resources::FindObjectsOfTypeAll<TestTuning>();
  auto shader = Resources::FindShaderByName("Unlit");
  auto request = Resources::LoadAsync<TestTuning>("Tuning");
  Resources::UnloadAsset(any);
  // Seven calls give exactly seven entries, so the default LoadAll does not pass each asset it
  // finds back through the overridden Load.
  EXPECT_EQ(loader->calls, (std::vector<std::string>{"Load(Tuning, TestTuning)", "Load(Other, ScriptableObject)",
                                                     "LoadAll(Folder, TestTuning)", "FindObjectsOfTypeAll(TestTuning)",
                                                     "FindShaderByName(Unlit)", "LoadAsync(Tuning, TestTuning)",
                                                     "UnloadAsset(Other)"}));
  // The answers are the default loader's.
  ASSERT_NE(tuning, nullptr);
  EXPECT_FLOAT_EQ(tuning->speed, 2.5f);
  ASSERT_EQ(folder.size(), 2u);
  // Other is loaded by now as well, but it is a TestOther and is not counted.
  EXPECT_EQ(loaded.size(), 3u);  // Tuning and the folder's two
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->Name(), "Unlit");

  // Null puts the default loader back, so the load after it must leave the recorded count at 7. It
  // also keeps this loader out of later tests.
  Resources::SetLoader(nullptr);
  (void)Resources::Load<TestTuning>("Tuning");
  EXPECT_EQ(loader->calls.size(), 7u) << "the default is back";
}

TEST_F(ResourcesTest, ALoaderThatUninstallsItselfDuringACallFinishesIt) {
  auto loader = std::make_shared<RecordingLoader>();
  loader->uninstallOnLoad = true;
  std::weak_ptr<RecordingLoader> watch = loader;
  // The pointer is moved in, so the test keeps no strong reference, just the weak one that watches
  // the loader's lifetime.
  Resources::SetLoader(std::move(loader));
  auto tuning = Resources::Load<TestTuning>("Tuning");
  ASSERT_NE(tuning, nullptr);
  EXPECT_FLOAT_EQ(tuning->speed, 2.5f);
  // Once the call has returned, the reference that kept the loader alive during it must be gone
  // too.
  EXPECT_TRUE(watch.expired());
}

TEST_F(ResourcesTest, AnAsyncLoadCompletesOnALaterFrameWithTheSharedAsset) {
  std::vector<int> completedAt;
  auto request = Resources::LoadAsync<TestTuning>("Tuning");
  request->OnCompleted([&](ResourceRequest&) { completedAt.push_back(Time::FrameCount()); });
  const int startedAt = Time::FrameCount();
  EXPECT_FALSE(request->IsDone());
  // Two frames are allowed. The test requires completion on a frame after the start, not on one
  // particular frame.
  world->Step(2);
  ASSERT_TRUE(request->IsDone());
  ASSERT_EQ(completedAt.size(), 1u);
  EXPECT_GT(completedAt[0], startedAt);
  // The request delivers the same shared instance that a direct load gives, not a second copy.
  EXPECT_EQ(request->Get<TestTuning>(), Resources::Load<TestTuning>("Tuning"));
  EXPECT_EQ(request->Error(), nullptr);
  int late = 0;
  request->OnCompleted([&](ResourceRequest&) { ++late; });
  EXPECT_EQ(late, 1) << "a callback added after completion runs at once";
}

TEST_F(ResourcesTest, AFailedAsyncLoadIsLoggedAndKeptInTheRequest) {
  ScopedLogCapture capture;
  auto missing = Resources::LoadAsync<TestTuning>("Missing");
  // A wrong type or a malformed file does not throw here, as it would from Load; the exception is
  // stored in the request and checked after the frames have run.
  auto wrongType = Resources::LoadAsync<TestTuning>("Other");
  auto malformed = Resources::LoadAsync<TestTuning>("Unknown");
  world->Step(2);
  ASSERT_TRUE(missing->IsDone());
  EXPECT_EQ(missing->Asset(), nullptr);
  EXPECT_EQ(missing->Error(), nullptr) << "a missing asset is no error, as for Load";
  for (const auto& failed : {wrongType, malformed}) {
    ASSERT_TRUE(failed->IsDone());
    EXPECT_EQ(failed->Asset(), nullptr);
    EXPECT_NE(failed->Error(), nullptr);
  }
  // An exception_ptr cannot be inspected directly, so it is rethrown to check its type.
  EXPECT_THROW(std::rethrow_exception(wrongType->Error()), InvalidCastError);
  EXPECT_THROW(std::rethrow_exception(malformed->Error()), JsonError);
  // One entry each for the wrong type and the malformed file; the missing asset adds none.
  EXPECT_EQ(capture->Count(LogLevel::Exception), 2);
}

TEST_F(ResourcesTest, AnUnloadedAssetIsReadAgainAndItsHoldersKeepTheirCopy) {
  auto first = Resources::Load<TestTuning>("Tuning");
  // Marks this instance: 9 is the changed copy, while a new read of the file gives 2.5.
  first->speed = 9;
  auto other = Resources::LoadAny("Other");
  EXPECT_EQ(Resources::FindObjectsOfTypeAll<TestTuning>(), std::vector<std::shared_ptr<TestTuning>>{first});
  // Asking for the base type matches both loaded assets, Tuning and Other.
  EXPECT_EQ(Resources::FindObjectsOfTypeAll<ScriptableObject>().size(), 2u);
  Resources::UnloadAsset(first);
  // Unloading null is accepted and must leave the other loaded assets alone.
  Resources::UnloadAsset(nullptr);
  EXPECT_TRUE(Resources::FindObjectsOfTypeAll<TestTuning>().empty());
  // Unloading makes Resources forget the asset, but the shared pointer held here keeps the object
  // and its changed value alive.
  EXPECT_FLOAT_EQ(first->speed, 9.0f);
  auto again = Resources::Load<TestTuning>("Tuning");
  EXPECT_NE(again, first);
  EXPECT_FLOAT_EQ(again->speed, 2.5f);
  EXPECT_EQ(Resources::LoadAny("Other"), other) << "only the unloaded asset is forgotten";
}

TEST_F(ResourcesTest, ShadersAreFoundByTheirBuiltInNamesOnly) {
  for (std::string_view name : Shader::BuiltInNames()) {
    auto shader = Shader::Find(std::string(name));
    ASSERT_NE(shader, nullptr) << name;
    EXPECT_EQ(shader->Name(), name);
    EXPECT_EQ(Shader::Find(std::string(name)), shader) << "one instance per name";
  }
  // Lookup is case-sensitive: Unlit is a built-in name, but unlit is not. Names that are not built
  // in give null, not an exception.
  EXPECT_EQ(Shader::Find("unlit"), nullptr);
  EXPECT_EQ(Shader::Find("Toon"), nullptr);
  EXPECT_EQ(Shader::Find(""), nullptr);
}

class Hooked : public Behaviour {
 public:
  // Static because AddComponent creates the component without arguments. It must point to a live
  // vector before any Hooked component wakes, as the hooks use it without a null check.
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
    // The false argument asks for the local placement to be kept rather than the world position;
    // the next line then sets it to one unit up.
    child.transform().SetParent(&root.transform(), false);
    child.transform().SetLocalPosition({0, 1, 0});
    child.AddComponent<Hooked>();
    // Returning root by name would make the lambda's result type a GameObject value; std::ref
    // passes on the object just built.
    return std::ref(root);
  });
  GameObject& parent = GameObject::Create("Parent");
  parent.transform().SetPosition({5, 0, 0});
  GameObject& made = Instantiate(TemplateRef("Pair"), &parent.transform());
  // The parent's hooks come before the child's, and on each object Awake comes before OnEnable.
  EXPECT_EQ(calls, (std::vector<std::string>{"Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable"}));
  EXPECT_EQ(made.transform().Parent(), &parent.transform());
  // The child's world x is the parent's 5 plus 0 from the root and 0 from its own offset of (0, 1,
  // 0).
  EXPECT_FLOAT_EQ(made.transform().GetChild(0).Position().x, 5.0f);
  EXPECT_THROW(Instantiate(TemplateRef("NoSuch")), std::invalid_argument);
  // A reference that names no template fails in the same way as one with an unregistered name.
  EXPECT_THROW(Instantiate(TemplateRef()), std::invalid_argument);
}

TEST(StartupHooksTest, PhasesRunInOrderAndAFailingHookDoesNotStopTheOthers) {
  // The hook list is static and shared by the whole process, so hooks registered earlier would
  // otherwise run in this test too.
  StartupHooks::Clear();
  std::vector<std::string> calls;
  // The last phase is registered first, so the expected order can come only from the phases.
  // Within one phase, hooks run in the order of registration: reg1 before reg2.
  StartupHooks::Register(StartupPhase::AfterSceneLoad, "after", [&] { calls.push_back("after"); });
  StartupHooks::Register(StartupPhase::SubsystemRegistration, "reg1", [&] { calls.push_back("reg1"); });
  // Placed between two working hooks of the same phase, so reg2 in the result shows that the
  // exception did not end the phase.
  StartupHooks::Register(StartupPhase::SubsystemRegistration, "bad", [] { throw std::runtime_error("x"); });
  StartupHooks::Register(StartupPhase::SubsystemRegistration, "reg2", [&] { calls.push_back("reg2"); });
  StartupHooks::Register(StartupPhase::BeforeSceneLoad, "before", [&] { calls.push_back("before"); });
  SceneRegistry::Register("HookScene", "", [&](Scene) { calls.push_back("scene"); });
  World world(WorldOptions{.fixedFrameTime = 1.0f / 60});
  BootFirstScene("HookScene");
  EXPECT_EQ(calls, (std::vector<std::string>{"reg1", "reg2", "before", "scene", "after"}));
  // The hooks capture the local vector by reference, so they must be removed before it goes out of
  // scope.
  StartupHooks::Clear();
}

}  // namespace
}  // namespace engine
