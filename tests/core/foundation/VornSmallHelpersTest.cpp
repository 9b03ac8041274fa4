// Tests of the self-removing components, transform clearing, the back-key exit, texture
// scrolling, the UI hit test and the asynchronous loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "core/foundation/ITouchPositionSource.h"
#include "core/foundation/RepeatImage.h"
#include "core/foundation/VornAndroidExit.h"
#include "core/foundation/VornAsyncLoader.h"
#include "core/foundation/VornDestroyOnStart.h"
#include "core/foundation/VornDisableOnStart.h"
#include "core/foundation/VornHelper.h"
#include "core/foundation/VornStatics.h"
#include "core/foundation/VornTransformEx.h"
#include "engine/core/Templates.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Image.h"
#include "engine/services/FakeServices.h"
#include "engine/services/Services.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/TestWorld.h"

namespace vorn {
namespace {

// Steps small worlds frame by frame to check the helper components, the UI hit test and the
// asynchronous loader. The component tests attach a helper to an object, advance some frames and
// look at what changed. The hit test and the loader keep static state, a touch source and a
// routine runner, which outlives a world, so their tests clear it themselves. Loader callbacks
// arrive during later frames, so results are read after a Step.
class VornSmallHelpersTest : public engine::testing::TestWorld {
 protected:
  // A frame of 1/64 s is exact in binary, so 64 frames add up to one second without rounding
  // error.
  VornSmallHelpersTest() : TestWorld(1.0f / 64.0f) {}
};

TEST_F(VornSmallHelpersTest, DestroyOnStartRemovesItsObjectByTheEndOfTheFrame) {
  engine::GameObject& go = engine::GameObject::Create("Marker");
  // The reference turns false once the object is destroyed, so it can be tested after the frame,
  // when the plain C++ reference can no longer be used.
  engine::Ref<engine::GameObject> ref(go);
  go.AddComponent<VornDestroyOnStart>();
  EXPECT_TRUE(ref);  // deferred
  Step();
  EXPECT_FALSE(ref);
}

TEST_F(VornSmallHelpersTest, DisableOnStartSwitchesItsObjectOffBeforeItsFirstFrame) {
  engine::GameObject& go = engine::GameObject::Create("Window");
  go.AddComponent<VornDisableOnStart>();
  // Adding the component does not switch the object off yet; that happens within the first Step.
  EXPECT_TRUE(go.ActiveSelf());
  Step();
  EXPECT_FALSE(go.ActiveSelf());
}

TEST_F(VornSmallHelpersTest, ClearDestroysEveryChildButNotTheTransform) {
  engine::GameObject& parent = engine::GameObject::Create("Parent");
  std::vector<engine::Ref<engine::GameObject>> children;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& child = engine::GameObject::Create("Child");
    child.transform().SetParent(&parent.transform());
    children.emplace_back(child);
  }
  // Clear returns the transform it was given, so calls can be chained. The second call below shows
  // that a parent without children is accepted as well.
  EXPECT_EQ(&VornTransformEx::Clear(parent.transform()), &parent.transform());
  Step();
  for (const auto& child : children) EXPECT_FALSE(child);
  EXPECT_TRUE(parent.IsAlive());
  EXPECT_EQ(parent.transform().ChildCount(), 0);
  EXPECT_EQ(&VornTransformEx::Clear(parent.transform()), &parent.transform());
}

TEST_F(VornSmallHelpersTest, BackKeyQuitsOnlyOnAndroid) {
  auto app = std::make_unique<engine::FakeApplication>();
  // The reference is taken before the move, which leaves the pointer null. The object itself only
  // changes owner, so the reference stays valid as long as the service is installed.
  engine::FakeApplication& fake = *app;
  engine::Services::SetApplication(std::move(app));
  engine::GameObject::Create("Exit").AddComponent<VornAndroidExit>();
  auto& script = engine::InputSystem::Current().Scripted();

  script.Tap(engine::KeyCode::Escape);
  Step(3);
  EXPECT_EQ(fake.quitCalls, 0);  // a desktop build ignores it

  // The platform changes under a component that is already running, so this also shows that it is
  // looked up during play and not just once at the start.
  fake.platform = engine::RuntimePlatform::Android;
  Step(2);
  EXPECT_EQ(fake.quitCalls, 0);  // no key this time
  script.Tap(engine::KeyCode::Escape);
  Step(3);
  EXPECT_EQ(fake.quitCalls, 1);  // once per press, not per frame held
}

TEST_F(VornSmallHelpersTest, RepeatImageScrollsOnlyTheChosenAxes) {
  auto material = std::make_shared<engine::Material>();
  engine::GameObject& go = engine::GameObject::Create("Belt");
  // The repeat type keeps its default here, which scrolls x alone: 0.5 per second for one second
  // gives 0.5, and y stays exactly 0.
  RepeatImage& x = go.AddComponent<RepeatImage>();
  x.repeatMaterial = material;
  x.speedRepeat = 0.5f;
  RepeatImage& both = engine::GameObject::Create("Both").AddComponent<RepeatImage>();
  both.materialRepeatType = TypeRepeatMaterial::AllAxis;
  both.speedRepeat = 1;
  both.repeatMaterial = std::make_shared<engine::Material>();
  Step(64);  // one second of 1/64 s frames
  EXPECT_FLOAT_EQ(x.MaterialOffset().x, 0.5f);
  EXPECT_EQ(x.MaterialOffset().y, 0.0f);
  // The component keeps its own offset and also writes it to the material, so the two must agree
  // after the last frame.
  EXPECT_EQ(material->mainTextureOffset(), x.MaterialOffset());
  EXPECT_FLOAT_EQ(both.MaterialOffset().x, 1.0f);
  EXPECT_FLOAT_EQ(both.MaterialOffset().y, 1.0f);
}

TEST_F(VornSmallHelpersTest, RepeatImageWithoutMaterialDoesNothingAndBadTypeIsOutOfRange) {
  RepeatImage& image = engine::GameObject::Create("Idle").AddComponent<RepeatImage>();
  image.speedRepeat = 3;
  // Without a material the offset does not build up either, so nothing jumps when one is assigned
  // later.
  Step(4);
  EXPECT_EQ(image.MaterialOffset(), glm::vec2(0, 0));
  image.repeatMaterial = std::make_shared<engine::Material>();
  // The value 7 lies outside the enumeration. Update is called directly, so the exception reaches
  // the assertion instead of passing through the engine's frame loop.
  image.materialRepeatType = static_cast<TypeRepeatMaterial>(7);
  EXPECT_THROW(image.Update(), std::out_of_range);
}

// ---- UI hit test ----

class FixedTouch : public ITouchPositionSource {
 public:
  explicit FixedTouch(glm::vec2 p) : position(p) {}
  [[nodiscard]] glm::vec2 TouchPosition() const override { return position; }
  glm::vec2 position;
};

class VornHelperTest : public engine::ui::testing::UiTest {
 protected:
  // The static helper may still hold the address of a source that lived in the test body. Clearing
  // it here keeps a later test from reading a dead object.
  ~VornHelperTest() override { VornHelper::SetTouchPositionSource(nullptr); }
};

TEST_F(VornHelperTest, HitsOnlyWhereAUiElementLies) {
  engine::ui::Canvas& canvas = MakeCanvas();
  MakeRect(canvas.transform(), "Button", {100, 100}, {200, 50});
  engine::GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();
  EXPECT_TRUE(VornHelper::IsOverUi(FixedTouch({150, 120})));
  EXPECT_EQ(VornHelper::LastEventData().position, glm::vec2(150, 120));
  EXPECT_FALSE(VornHelper::LastResults().empty());
  // A miss replaces the stored results of the earlier hit with an empty list, so stale hits do not
  // remain.
  EXPECT_FALSE(VornHelper::IsOverUi(FixedTouch({400, 400})));
  EXPECT_TRUE(VornHelper::LastResults().empty());

  const FixedTouch registered({110, 110});
  VornHelper::SetTouchPositionSource(&registered);
  // The overload without an argument asks the registered source, here at 110, 110 on the button.
  EXPECT_TRUE(VornHelper::IsOverUi());
}

TEST_F(VornHelperTest, MissingEventSystemOrSourceAreErrors) {
  // No event system exists yet, which is one error; once it has been created, the missing touch
  // source gives a different one. The order matters, because creating the event system first would
  // hide the first case.
  EXPECT_THROW((void)VornHelper::IsOverUi(FixedTouch({0, 0})), engine::MissingReferenceError);
  engine::GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();
  VornHelper::SetTouchPositionSource(nullptr);
  EXPECT_THROW((void)VornHelper::IsOverUi(), std::logic_error);
}

// ---- asynchronous loader ----

class VornAsyncLoaderTest : public engine::testing::TestWorld {
 protected:
  VornAsyncLoaderTest() {
    VornStatics::ResetForTests();  // the routine runner of an earlier world is gone
    // The template's root carries VornDisableOnStart, so the request by component type further
    // down names a component that the template really has.
    engine::Templates::Register("Crate", []() -> engine::GameObject& {
      engine::GameObject& root = engine::GameObject::Create("Crate");
      root.AddComponent<VornDisableOnStart>();
      return root;
    });
  }
  ~VornAsyncLoaderTest() override {
    engine::Templates::Clear();
    // The world is destroyed here and not left to the base class, so that the statics are reset
    // after everything that might use them is gone.
    world.reset();
    VornStatics::ResetForTests();
  }
  // Counts living objects by name prefix, so a copy whose name has something added after the
  // template's name is counted too.
  int CountNamed(const std::string& name) const {
    int n = 0;
    for (const auto& o : world->Objects())
      if (o->IsAlive() && o->Name().starts_with(name)) ++n;
    return n;
  }
};

TEST_F(VornAsyncLoaderTest, EachLoadGivesItsOwnCopyAfterTheCall) {
  std::vector<engine::GameObject*> got;
  VornAsyncLoader::LoadResourceAsync<engine::GameObject>("Crate", [&](engine::GameObject* go) { got.push_back(go); });
  VornAsyncLoader::LoadResourceAsync<engine::GameObject>("Crate", [&](engine::GameObject* go) { got.push_back(go); });
  // The callbacks do not run inside the call, even for a template that is ready at once. Callers
  // cannot rely on the result on the next line.
  EXPECT_TRUE(got.empty());
  Step(2);
  ASSERT_EQ(got.size(), 2u);
  ASSERT_NE(got[0], nullptr);
  EXPECT_NE(got[0], got[1]);
  // Two loads leave exactly two objects, so no extra instance of the template stays behind in the
  // world.
  EXPECT_EQ(CountNamed("Crate"), 2);
}

TEST_F(VornAsyncLoaderTest, MissingResourceWarnsOnceAndPassesNull) {
  engine::ScopedLogCapture log;
  int calls = 0;
  VornAsyncLoader::LoadResourceAsync<engine::GameObject>("Nope", [&](engine::GameObject* go) {
    ++calls;
    EXPECT_EQ(go, nullptr);
  });
  VornAsyncLoader::LoadTexture<engine::Texture2D>("Nope", [&](std::shared_ptr<engine::Texture2D> t) {
    ++calls;
    EXPECT_EQ(t, nullptr);
  });
  Step(3);
  EXPECT_EQ(calls, 2);
  // There are two requests, one for an object and one for a texture, and each adds one warning.
  // Both callbacks still run, with null.
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 2);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Resource not found at path: Nope"));
}

TEST_F(VornAsyncLoaderTest, ComponentTypeGetsNullAndNothingIsInstantiated) {
  int calls = 0;
  // Asking for a component type gives null although the template has that component. The callback
  // still runs once, and no copy is left in the world.
  VornAsyncLoader::LoadResourceAsync<VornDisableOnStart>("Crate", [&](VornDisableOnStart* c) {
    ++calls;
    EXPECT_EQ(c, nullptr);
  });
  Step(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(CountNamed("Crate"), 0);
}

TEST_F(VornAsyncLoaderTest, MissingCallbackIsToleratedAndLeavesNoCopy) {
  engine::ScopedLogCapture log;
  // With no callback there is nobody to take the copy, so none may remain. An attempt to call the
  // empty function would show up as a logged exception, which the count below rules out.
  VornAsyncLoader::LoadResourceAsync<engine::GameObject>("Crate", nullptr);
  VornAsyncLoader::LoadTexture<engine::Texture2D>("Nope", nullptr);
  EXPECT_NO_THROW(Step(3));
  EXPECT_EQ(log->Count(engine::LogLevel::Exception), 0);
  EXPECT_EQ(CountNamed("Crate"), 0);
}

TEST(VornAsyncTextureTest, EachLoadGivesTheCallerANewTexture) {
  VornStatics::ResetForTests();
  // The random number keeps the directories of test runs going on at the same time apart.
  const auto assets = std::filesystem::temp_directory_path() / ("vorn-async-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(assets / "resources");
  // One opaque green pixel in RGBA order, which the pixel check below compares with the engine's
  // green.
  engine::SavePng((assets / "resources/Dot.png").string(), engine::Image{1, 1, {0, 255, 0, 255}});
  {
    // This world needs its own asset directory, so no fixture is used. The inner scope ends it
    // before the statics are reset and its directory is deleted.
    engine::World world(engine::WorldOptions{.fixedFrameTime = 1.0f / 60, .assetsDir = assets.string()});
    std::vector<std::shared_ptr<engine::Texture2D>> got;
    for (int i = 0; i < 2; ++i)
      VornAsyncLoader::LoadTexture<engine::Texture2D>("Dot",
                                                      [&](std::shared_ptr<engine::Texture2D> t) { got.push_back(t); });
    std::shared_ptr<engine::Texture> asBase;
    VornAsyncLoader::LoadTexture<engine::Texture>("Dot", [&](std::shared_ptr<engine::Texture> t) { asBase = t; });
    world.Step(2);
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got[0] && got[1]);
    // Both loads read the same file, yet the textures are different objects, so a caller that
    // changes one does not affect the other.
    EXPECT_NE(got[0], got[1]);
    EXPECT_EQ(got[0]->GetPixel(0, 0), engine::Color::Green());
    EXPECT_TRUE(asBase);
  }
  VornStatics::ResetForTests();
  std::filesystem::remove_all(assets);
}

}  // namespace
}  // namespace vorn
