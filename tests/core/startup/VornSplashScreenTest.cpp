// Tests of the splash views: status texts from the loader's list, the splash-loaded flag and
// colour, the weak status listener, the logo fill routine and the spinner.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/settings/VornGameSettings.h"
#include "core/startup/VornLoader.h"
#include "core/startup/VornSplashScreen.h"
#include "core/startup/VornSplashScreenController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "tests/core/support/VornTestWorld.h"

namespace vorn {
namespace {

using engine::LogLevel;
using engine::ui::UiObject;

// Drives the splash views frame by frame and reads the results from their widgets, the settings
// singleton and the captured log. CreateView builds a wired view, Step lets its hooks run, and
// Status then plays the loader's part by calling the registered listeners. The listener list and
// the settings are static state that the base fixture resets around each case. The constructor
// comes first because CreateView parents its widgets to canvasTransform.
class VornSplashScreenTest : public testing::VornTestWorld {
 protected:
  VornSplashScreenTest() {
    VornGameSettings::InstantiateSingleton(true);
    Step();  // the settings asset is loaded
    engine::GameObject& canvas = UiObject::Create("SplashCanvas");
    canvas.AddComponent<engine::ui::Canvas>();
    canvasTransform = &canvas.transform();
  }

  // A view with a status text, a background and a logo, in the layout the header describes.
  VornSplashScreen& CreateView(bool withText = true) {
    engine::GameObject& root = engine::GameObject::Create("SplashView");
    root.SetActive(false);  // wire the references before the hooks run, as a scene builder does
    auto& view = root.AddComponent<VornSplashScreen>();
    view.background = &UiObject::Create("Background", canvasTransform).AddComponent<engine::ui::Image>();
    auto& logo = UiObject::Create("Logo", canvasTransform).AddComponent<engine::ui::Image>();
    logo.SetType(engine::ui::Image::Type::Filled);
    // An empty logo is the start the timing cases measure from; FullLogoOnlyWaitsAndLogs raises it
    // to 1 before the first frame.
    logo.SetFillAmount(0);
    view.logoImage = &logo;
    if (withText) view.textLoaded = &UiObject::Create("Status", canvasTransform).AddComponent<engine::ui::Text>();
    root.SetActive(true);
    return view;
  }

  // Calls the listeners directly, in list order. The list is optional and dereferenced unchecked,
  // so it must hold a value: do not call this after UpdateStateLoaderFuncList.reset().
  static void Status(const std::string& text) {
    for (const auto& listener : *VornLoader::UpdateStateLoaderFuncList) listener(text);
  }

  static std::shared_ptr<engine::ui::Sprite> MakeSprite(const std::string& name) {
    auto sprite = engine::ui::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4, name), engine::Rect(0, 0, 4, 4));
    sprite->SetName(name);
    return sprite;
  }

  engine::Transform* canvasTransform = nullptr;
};

TEST_F(VornSplashScreenTest, ShowsTheLoaderStatusTextsAndTheSplashColour) {
  VornSplashScreen& view = CreateView();
  // Activation alone must not raise the flag; the first frame does, so this check comes before
  // Step.
  EXPECT_FALSE(VornGameSettings::Instance()->splashScreenLoaded());
  Step();
  EXPECT_TRUE(VornGameSettings::Instance()->splashScreenLoaded());
  ASSERT_EQ(VornLoader::UpdateStateLoaderFuncList->size(), 1u);
  EXPECT_EQ(view.background->color(), VornGameSettings::Instance()->SplashScreenColor());
  for (const std::string text : {"Проверка обновлений...", "Актуальная версия клиента!", "Загрузка..."}) {
    Status(text);
    EXPECT_EQ(view.textLoaded->text(), text);
  }
}

TEST_F(VornSplashScreenTest, WithoutATextStatusIsDroppedAndTheSplashStillCounts) {
  CreateView(false);
  Step();
  Status("Загрузка...");
  EXPECT_TRUE(VornGameSettings::Instance()->splashScreenLoaded());
}

TEST_F(VornSplashScreenTest, StatusListenerGoesQuietOnceTheViewIsDestroyed) {
  VornSplashScreen& view = CreateView();
  Step();
  // The text sits on its own object under the canvas, so it outlives the view and can show whether
  // a late status was written.
  engine::ui::Text& text = *view.textLoaded;
  Status("Загрузка...");
  engine::Destroy(view.gameObject());
  Step(2);  // destroyed and its memory released; the loader's list still holds the listener
  ASSERT_EQ(VornLoader::UpdateStateLoaderFuncList->size(), 1u);
  Status("Загрузка завершена!");
  EXPECT_EQ(text.text(), "Загрузка...");
}

TEST_F(VornSplashScreenTest, AfterTheLoaderClearedItsListsTheViewRegistersNothing) {
  // An empty optional differs from the empty list the fixture sets up: the view must leave it
  // empty and not create a new list.
  VornLoader::UpdateStateLoaderFuncList.reset();
  CreateView();
  Step();
  EXPECT_FALSE(VornLoader::UpdateStateLoaderFuncList.has_value());
  EXPECT_TRUE(VornGameSettings::Instance()->splashScreenLoaded());
}

TEST_F(VornSplashScreenTest, LogoFillsAfterTheDelayAndLogsWhenDone) {
  VornSplashScreen& view = CreateView();
  view.logoAnimate = true;
  engine::ScopedLogCapture log;
  Step();
  // With the first Step this makes 1 + 114 = 115 frames, about 1.92 s, still inside the 2 s delay.
  StepSeconds(1.9);
  EXPECT_FLOAT_EQ(view.logoImage->fillAmount(), 0.0f);
  StepSeconds(1.0);
  EXPECT_GT(view.logoImage->fillAmount(), 0.0f);
  EXPECT_LT(view.logoImage->fillAmount(), 1.0f);
  StepSeconds(5.5);  // 8.4 s: at least 2 + 100 x 0.05 + 1.5 have not passed
  EXPECT_FALSE(log->Contains(LogLevel::Info, "[VornSplashScreen]: Logo loaded"));
  // Brings the total to about 12.4 s. The margin covers waits that end on frame boundaries: even
  // at 4 frames a step, 2 + 100 x 4/60 + 1.5 is about 10.2 s.
  StepSeconds(4);
  EXPECT_FLOAT_EQ(view.logoImage->fillAmount(), 1.0f);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "[VornSplashScreen]: Logo loaded"));
}

TEST_F(VornSplashScreenTest, FullLogoOnlyWaitsAndLogs) {
  VornSplashScreen& view = CreateView();
  view.logoAnimate = true;
  view.logoImage->SetFillAmount(1);
  engine::ScopedLogCapture log;
  Step();
  // A full logo skips the fill steps, leaving 2 + 1.5 = 3.5 s of waiting. One frame plus 204 is
  // about 3.42 s, just short; the next 12 frames reach about 3.62 s.
  StepSeconds(3.4);
  EXPECT_FALSE(log->Contains(LogLevel::Info, "Logo loaded"));
  StepSeconds(0.2);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "[VornSplashScreen]: Logo loaded"));
}

TEST_F(VornSplashScreenTest, NoAnimationOrNoDebugLogMeansNoLine) {
  VornSplashScreen& still = CreateView();
  VornSplashScreen& quiet = CreateView();
  quiet.logoAnimate = true;
  quiet.isDebugLog = false;
  engine::ScopedLogCapture log;
  Step();
  StepSeconds(15);
  EXPECT_FLOAT_EQ(still.logoImage->fillAmount(), 0.0f);  // keeps its designer fill
  EXPECT_FLOAT_EQ(quiet.logoImage->fillAmount(), 1.0f);
  EXPECT_EQ(log->Count(LogLevel::Info), 0);
}

TEST_F(VornSplashScreenTest, SpinnerCyclesThroughEveryPicture) {
  VornSplashScreen& view = CreateView();
  auto& spinner = UiObject::Create("Spinner", canvasTransform).AddComponent<engine::ui::Image>();
  view.spinnerProgress = &spinner;
  view.spriteProgress = {MakeSprite("s0"), MakeSprite("s1"), MakeSprite("s2")};
  view.speedUpdateSpinner = 0.01f;  // below a frame: one picture per frame
  Step();
  view.StartCoroutine(view.AnimationSpinner());
  // Read before any further frame: StartCoroutine has already run the routine up to its first
  // wait, which put s0 on the image.
  std::vector<std::string> shown{spinner.sprite()->Name()};
  // Four frames with three pictures run past the end, so the list must wrap: s1, s2, then s0 and
  // s1 again.
  for (int i = 0; i < 4; ++i) {
    Step();
    shown.push_back(spinner.sprite()->Name());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"s0", "s1", "s2", "s0", "s1"}));
}

TEST_F(VornSplashScreenTest, SpinnerWithoutPicturesDoesNothing) {
  VornSplashScreen& view = CreateView();
  auto& spinner = UiObject::Create("Spinner", canvasTransform).AddComponent<engine::ui::Image>();
  view.spinnerProgress = &spinner;
  Step();
  // The handle tells a routine that has ended from one that keeps waiting with nothing to show.
  engine::Coroutine routine = view.StartCoroutine(view.AnimationSpinner());
  Step();
  EXPECT_TRUE(routine.IsDone());
  EXPECT_EQ(spinner.sprite(), nullptr);
}

TEST_F(VornSplashScreenTest, ControllerCreatesTheLoadingWindowAndMarksTheSplash) {
  engine::Templates::Register("TestLoadingWindow",
                              []() -> engine::GameObject& { return UiObject::Create("TestLoadingWindow"); });
  engine::GameObject& root = engine::GameObject::Create("Controller");
  root.SetActive(false);
  root.AddComponent<VornSplashScreenController>().prefabWindowLoaded = engine::TemplateRef("TestLoadingWindow");
  root.SetActive(true);
  Step();
  EXPECT_TRUE(VornGameSettings::Instance()->splashScreenLoaded());
  bool found = false;
  // The window is found by the name the template's factory gives its object, which shows that an
  // instance was made.
  for (const auto& go : world->Objects()) found = found || go->Name() == "TestLoadingWindow";
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace vorn
