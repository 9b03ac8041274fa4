// Tests of the default UX: the core object and its settings, the window pair built at every
// lobby entry, the back key, the sound and vibration switches with their saved states (also
// across two runs over one data folder), and the open/close events.
#include <gtest/gtest.h>

#include <string>

#include "core/sound/SoundManagerSettings.h"
#include "core/ux/VOrnDefaultUx.h"
#include "core/ux/VOrnDefaultUxSettings.h"
#include "core/ux/VOrnToggle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiObject.h"
#include "tests/core/support/SoundUxTestWorld.h"

namespace vorn {
namespace {

using engine::ui::UiObject;

// A switch the way the window templates build it: a track with a knob image.
VOrnToggle& Switch(engine::Transform& parent, const std::string& name) {
  // The name goes to the track, which also carries the toggle component, because the fixture's
  // Toggle() compares the name of the object that owns the VOrnToggle. The knob below it only
  // provides the image.
  engine::GameObject& track = UiObject::Create(name, &parent);
  auto& toggle = track.AddComponent<VOrnToggle>();
  engine::GameObject& knob = UiObject::Create("Knob", &track.transform());
  toggle.imageToggle = engine::Ref<engine::ui::Image>(&knob.AddComponent<engine::ui::Image>());
  return toggle;
}

// Templates bind their listeners to the object this returns, while the core does its own loading.
// The switches therefore reach the core's settings only as long as both loads give the same
// object, which the first test checks.
std::shared_ptr<VOrnDefaultUxSettings> UxSettings() {
  return engine::Resources::Load<VOrnDefaultUxSettings>("VOrnDefaultUxSettings");
}

// Stand-ins for the shipped window templates with the same names and bindings: the switches'
// state events drive the settings asset's sound and vibration operations. The vibration
// switch sits one level deeper, inside a hidden group, as a designer may nest it.
void RegisterWindowTemplates() {
  // The asset is loaded inside the factory, when a window is built, not at registration. The
  // fixture registers before the test body runs, so an earlier load could keep the asset alive for
  // the test that deletes its file.
  engine::Templates::Register("VOrnWindowSettings", []() -> engine::GameObject& {
    engine::GameObject& root = UiObject::Create("VOrnWindowSettings");
    auto settings = UxSettings();
    Switch(root.transform(), "ToggleSound")
        .handleUpdateState.AddPersistentListener(*settings, &VOrnDefaultUxSettings::SetStateSoundGame);
    engine::GameObject& group = UiObject::Create("Group", &root.transform());
    // An inactive parent hides ToggleVibro from any search limited to active objects. The saved
    // vibration state in the first-run test thus also proves that the window set-up searches
    // inactive children.
    group.SetActive(false);
    Switch(group.transform(), "ToggleVibro")
        .handleUpdateState.AddPersistentListener(*settings, &VOrnDefaultUxSettings::SetStateVibrationGame);
    // A control switch with no listener. It stays off on a first run, which shows that switches
    // are picked by name and not simply all turned on.
    Switch(root.transform(), "ToggleOther");
    return root;
  });
  engine::Templates::Register("VOrnWindowExitGame",
                              []() -> engine::GameObject& { return UiObject::Create("VOrnWindowExitGame"); });
}

// Each test starts with the shipped assets copied and the templates registered, but with no core
// yet. That leaves a test room to mute the mixer, delete an asset or replace a template before
// Boot() reads them.
class VOrnDefaultUxTest : public testing::SoundUxTestWorld {
 protected:
  VOrnDefaultUxTest() {
    CopyShippedSound();
    CopyShippedResource("VOrnDefaultUxSettings");
    RegisterWindowTemplates();
  }

  // The start-up hook, then the lobby's window set-up.
  VOrnDefaultUx& Boot(bool enterLobby = true) {
    // The hook is static and hands nothing back here, so the core it creates is found by searching
    // the world for its type.
    VOrnDefaultUx::SubsystemRegistration();
    VOrnDefaultUx* core = world->FindObjectOfType<VOrnDefaultUx>();
    EXPECT_NE(core, nullptr);
    if (enterLobby) core->Settings()->InitWindow();
    return *core;
  }
  float Db(const char* parameter) {
    // A starting value far from every level used in these tests, so a read that failed to fill it
    // in cannot pass for a real volume.
    float value = 1234;
    EXPECT_TRUE(engine::Resources::Load<SoundManagerSettings>("SoundManagerSettings")
                    ->GlobalMixer()
                    ->GetFloat(parameter, value));
    return value;
  }
  VOrnToggle& Toggle(const char* name) {
    // Looks through the current settings window, so after another lobby entry it finds the new
    // switches, not the replaced ones. It needs a window to exist, hence a Boot() that enters the
    // lobby. The argument true includes ToggleVibro in its inactive group.
    for (VOrnToggle* t : UxSettings()->CurrentWindowSettings()->GetComponentsInChildren<VOrnToggle>(true))
      if (t->gameObject().Name() == name) return *t;
    throw std::logic_error(std::string("no switch ") + name);
  }
  void PressBack() {
    // The tap only scripts the input; the frames stepped afterwards let the core react to it.
    // Assertions made before them would test nothing.
    engine::InputSystem::Current().Scripted().Tap(engine::KeyCode::Escape);
    Step(2);
  }
  void MuteEverything() {
    auto mixer = engine::Resources::Load<SoundManagerSettings>("SoundManagerSettings")->GlobalMixer();
    // -33 dB is none of the levels the switches set (-6, 0 and -80), so afterwards a group still
    // at -33 was not touched and any other value was written by the code under test.
    for (const char* p : {"VolumeMusic", "VolumeEffects", "VolumeUI"}) ASSERT_TRUE(mixer->SetFloat(p, -33.0f));
  }
};

TEST_F(VOrnDefaultUxTest, TheCoreLoadsItsSettingsAndBecomesTheWindowsPersistentParent) {
  // Capture has to begin before Boot(), since the message is logged while the core starts.
  engine::ScopedLogCapture log;
  VOrnDefaultUx& core = Boot(false);
  EXPECT_EQ(core.gameObject().Name(), "VOrnDefaultUxCore");
  ASSERT_TRUE(core.Settings());
  EXPECT_EQ(core.Settings(), UxSettings());
  EXPECT_EQ(core.Settings()->CurrentParent(), &core.transform());
  EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "VOrnDefaultUx: System loaded..."));
  EXPECT_TRUE(core.Input().asset().enabled());

  core.Settings()->InitWindow();
  EXPECT_EQ(core.Settings()->CurrentWindowSettings()->transform().Parent(), &core.transform());
  // The template names its root VOrnWindowSettings, so this also checks that the set-up renames
  // the instance. The count of pairs in a later test relies on that shorter name.
  EXPECT_EQ(core.Settings()->CurrentWindowSettings()->Name(), "WindowSettings");
  EXPECT_EQ(core.Settings()->CurrentWindowExitGame()->Name(), "WindowExitGame");
  EXPECT_FALSE(core.Settings()->EnabledSystem());

  // A later parent does not replace the first while it lives.
  engine::GameObject& other = engine::GameObject::Create("Other");
  core.Settings()->InitSystem(other.transform());
  EXPECT_EQ(core.Settings()->CurrentParent(), &core.transform());

  core.gameObject().SetActive(false);
  EXPECT_FALSE(core.Input().asset().enabled());
}

TEST_F(VOrnDefaultUxTest, FirstRunSwitchesEverythingOnAndSavesIt) {
  // Muting comes before Boot() because the lobby entry applies the switch states; done afterwards
  // it would overwrite the levels being checked.
  MuteEverything();
  Boot();
  // Switched on, music goes to -6 dB and effects to 0 dB, so "on" is a level for each group and
  // not simply full volume.
  EXPECT_FLOAT_EQ(Db("VolumeMusic"), -6.0f);
  EXPECT_FLOAT_EQ(Db("VolumeEffects"), 0.0f);
  EXPECT_FLOAT_EQ(Db("VolumeUI"), -33.0f);  // the UI group is never switched
  // Comparing the whole list checks the number of calls too: applying the state twice would give
  // {true, true} and fail.
  EXPECT_EQ(haptics->activeCalls, std::vector<bool>{true});
  EXPECT_TRUE(engine::Prefs::HasKey("DQ_SoundState"));
  // The fallback is the opposite of the expected value, so a missing key fails here instead of
  // passing by default. The muted case below passes true for the same reason.
  EXPECT_TRUE(engine::Prefs::GetBool("DQ_SoundState", false));
  EXPECT_TRUE(engine::Prefs::GetBool("DQ_VibroState", false));
  EXPECT_TRUE(Toggle("ToggleSound").State());
  EXPECT_FALSE(Toggle("ToggleOther").State());  // other switches are left alone
}

TEST_F(VOrnDefaultUxTest, SwitchClicksMuteAndRestoreAndAreRestoredOnTheNextRun) {
  Boot();
  // The first run left both switches on, so one click turns each off. The state event then carries
  // the change through the settings asset to the mixer or the haptics, and into the saved
  // preferences.
  Toggle("ToggleSound").OnClick();
  Toggle("ToggleVibro").OnClick();
  EXPECT_FLOAT_EQ(Db("VolumeMusic"), -80.0f);
  EXPECT_FLOAT_EQ(Db("VolumeEffects"), -80.0f);
  EXPECT_FLOAT_EQ(Db("VolumeUI"), 0.0f);
  EXPECT_FALSE(haptics->active);
  EXPECT_FALSE(engine::Prefs::GetBool("DQ_SoundState", true));
  EXPECT_FALSE(engine::Prefs::GetBool("DQ_VibroState", true));

  // The next run over the same saves: the lobby entry applies the saved switches again.
  NewWorld();
  // A new world does not run the fixture's constructor again, so the window factories are
  // registered by hand before Boot() needs them.
  RegisterWindowTemplates();
  Boot();
  EXPECT_FLOAT_EQ(Db("VolumeMusic"), -80.0f);
  EXPECT_FLOAT_EQ(Db("VolumeEffects"), -80.0f);
  EXPECT_FLOAT_EQ(Db("VolumeUI"), 0.0f);
  // A single false means the saved state was applied directly. Starting with the first-run default
  // and correcting it would have recorded {true, false}, a short moment of vibration being
  // enabled.
  EXPECT_EQ(haptics->activeCalls, std::vector<bool>{false});
  EXPECT_FALSE(Toggle("ToggleSound").State());
  EXPECT_FALSE(Toggle("ToggleVibro").State());

  // The restored switch is off, so this click turns it on. If only the mixer had been restored and
  // not the switch's own state, the click would not bring the sound back.
  Toggle("ToggleSound").OnClick();
  EXPECT_FLOAT_EQ(Db("VolumeMusic"), -6.0f);
  EXPECT_FLOAT_EQ(Db("VolumeEffects"), 0.0f);
  EXPECT_TRUE(engine::Prefs::GetBool("DQ_SoundState", false));
}

TEST_F(VOrnDefaultUxTest, EscapeOpensTheExitWindowAndRaisesItsEventEachTime) {
  VOrnDefaultUx& core = Boot();
  int opened = 0;
  core.Settings()->eventOpenWindow.handleOpenWindowExit.AddListener([&] { ++opened; });
  PressBack();
  EXPECT_TRUE(core.Settings()->CurrentWindowExitGame()->ActiveSelf());
  EXPECT_TRUE(core.Settings()->EnabledSystem());
  // The window is still open at this second press. The count of 2 and the active window show that
  // the back key opens again and does not toggle.
  PressBack();
  EXPECT_EQ(opened, 2);
  EXPECT_TRUE(core.Settings()->CurrentWindowExitGame()->ActiveSelf());
}

TEST_F(VOrnDefaultUxTest, EscapeDoesNothingBeforeTheFirstLobbyEntry) {
  VOrnDefaultUx& core = Boot(false);
  int opened = 0;
  core.Settings()->eventOpenWindow.handleOpenWindowExit.AddListener([&] { ++opened; });
  PressBack();
  // Calls the handler directly as well, so the guard against missing windows is tested apart from
  // the input path.
  core.ClickEscape();
  EXPECT_EQ(opened, 0);
}

TEST_F(VOrnDefaultUxTest, WithoutTheSettingsAssetTheCoreReportsAndTheBackKeyIsInert) {
  // The constructor has already copied the asset, so it is deleted here, before Boot() tries to
  // load it.
  std::filesystem::remove(root / "assets" / "resources" / "VOrnDefaultUxSettings.json");
  engine::ScopedLogCapture log;
  VOrnDefaultUx& core = Boot(false);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "VOrnDefaultUx: Settings not found!"));
  EXPECT_FALSE(core.Settings());
  EXPECT_NO_THROW(PressBack());
  // Not persistent: a scene load takes it away.
  engine::SceneRegistry::Register("UxNextScene", "Scenes/", [](engine::Scene) {});
  engine::SceneManager::LoadScene("UxNextScene");
  Step(2);
  EXPECT_EQ(world->FindObjectOfType<VOrnDefaultUx>(), nullptr);
}

TEST_F(VOrnDefaultUxTest, EveryLobbyEntryLeavesExactlyOnePairAndActsOnTheNewest) {
  VOrnDefaultUx& core = Boot();
  auto settings = core.Settings();
  // A Ref turns false once its object is destroyed, which a raw pointer could not show. It is
  // taken before the loop replaces the first pair.
  engine::Ref<engine::GameObject> firstSettings(settings->CurrentWindowSettings());
  // With the entry made by Boot() this builds four pairs, eight windows in all. The step after
  // each entry gives the replaced pair a frame to disappear before the children are counted.
  for (int entry = 0; entry < 3; ++entry) {
    settings->InitWindow();
    Step();
  }
  EXPECT_FALSE(firstSettings);
  int pairs = 0;
  for (int i = 0; i < core.transform().ChildCount(); ++i)
    pairs += core.transform().GetChild(i).gameObject().Name() == "WindowSettings" ? 1 : 0;
  EXPECT_EQ(pairs, 1);
  // The loop above counts settings windows only; two children in total means that no old exit
  // window was left behind either.
  EXPECT_EQ(core.transform().ChildCount(), 2);
  settings->OpenWindowSettings();
  EXPECT_TRUE(settings->CurrentWindowSettings()->ActiveSelf());
}

TEST_F(VOrnDefaultUxTest, CloseEventsFollowTheWindowsState) {
  VOrnDefaultUx& core = Boot();
  auto settings = core.Settings();
  int closed = 0;
  int openedSettings = 0;
  settings->eventOpenWindow.handleCloseWindow.AddListener([&] { ++closed; });
  settings->eventOpenWindow.handleOpenWindowSettings.AddListener([&] { ++openedSettings; });
  settings->CloseWindowSettings();  // hidden: no event
  EXPECT_EQ(closed, 0);
  settings->CloseWindowExitGame();  // always raised
  EXPECT_EQ(closed, 1);
  settings->OpenWindowSettings();
  EXPECT_EQ(openedSettings, 1);
  EXPECT_TRUE(settings->EnabledSystem());
  // Now the window is visible, so the same call that was silent at the start raises the event and
  // takes the count from 1 to 2.
  settings->CloseWindowSettings();
  EXPECT_EQ(closed, 2);
  EXPECT_FALSE(settings->CurrentWindowSettings()->ActiveSelf());
  EXPECT_FALSE(settings->EnabledSystem());
}

TEST_F(VOrnDefaultUxTest, ExitAndPrivacyGoToTheApplicationAndTheEvent) {
  VOrnDefaultUx& core = Boot();
  int privacy = 0;
  core.Settings()->eventOpenPrivacyPolicy.handleClickOpenPrivacyPolice.AddListener([&] { ++privacy; });
  core.Settings()->ClickOpenPrivacyPolicy();
  core.Settings()->ExitGame();
  EXPECT_EQ(privacy, 1);
  // The test application only counts the quit request, so the test process keeps running.
  EXPECT_EQ(app->quitCalls, 1);
}

TEST_F(VOrnDefaultUxTest, AWindowWithoutTheNamedSwitchesIsBuiltQuietly) {
  // Registering the same name again replaces the fixture's template, and must happen before Boot()
  // builds the window from it.
  engine::Templates::Register("VOrnWindowSettings", []() -> engine::GameObject& { return UiObject::Create("Bare"); });
  engine::ScopedLogCapture log;
  VOrnDefaultUx& core = Boot();
  EXPECT_NE(core.Settings()->CurrentWindowSettings(), nullptr);
  // The first-run state is saved through the switch, so without a switch nothing is written and a
  // later window that has one still counts as a first run.
  EXPECT_FALSE(engine::Prefs::HasKey("DQ_SoundState"));
  EXPECT_TRUE(haptics->activeCalls.empty());
  EXPECT_FALSE(log->Contains(engine::LogLevel::Error, ""));
}

}  // namespace
}  // namespace vorn
