// Tests of the user settings: first start and saved values, the menu rows and their toggles,
// one subscription per row across disable/enable, and a missing singleton or asset.
#include <gtest/gtest.h>

#include "core/settings/VornUsesGameSettings.h"
#include "core/ui/VornElementUserSetup.h"
#include "core/ui/VornSettingsUi.h"
#include "core/ui/VornUiToggle.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/ui/UiObject.h"
#include "tests/core/support/SoundUxTestWorld.h"

namespace vorn {
namespace {

using engine::ui::UiObject;

// An options asset with two entries is written as a resource, and a row template supplies the
// menu's label and toggle. StartSettings brings up the singleton and records what each option
// announces, while OpenMenu builds a menu that shows one row per option. Tests compare three
// things that must agree: the announcements, the saved preferences and the state of the option.
// The order matters, since a menu opened before the singleton exists stays empty.
class VornUserSettingsTest : public testing::SoundUxTestWorld {
 protected:
  VornUserSettingsTest() {
    WriteResource("VornUserGameSettings",
                  {{"type", "VornUserGameSettingsSo"},
                   {"setups", {{{"Id", "opt.music"}, {"Name", "Music"}}, {{"Id", "opt.push"}, {"Name", "Push"}}}}});
    engine::Templates::Register("TestSettingsRow", []() -> engine::GameObject& {
      engine::GameObject& row = UiObject::Create("Row");
      auto& element = row.AddComponent<VornElementUserSetup>();
      engine::GameObject& label = UiObject::Create("Name", &row.transform());
      element.nameSetup = engine::Ref<engine::ui::Text>(&label.AddComponent<engine::ui::Text>());
      engine::GameObject& toggleObject = UiObject::Create("Toggle", &row.transform());
      auto& toggle = toggleObject.AddComponent<VornUiToggle>();
      toggle.imageController = engine::Ref<engine::ui::Image>(&toggleObject.AddComponent<engine::ui::Image>());
      element.toggle = engine::Ref<VornUiToggle>(&toggle);
      return row;
    });
  }
  // The singleton as start-up makes it, after its first frame.
  VornUsesGameSettings& StartSettings() {
    VornUsesGameSettings::InstantiateSingleton(true);
    VornUsesGameSettings* settings = VornUsesGameSettings::Instance();
    // The asset is loaded here, ahead of the first frame, so that listeners are attached before
    // the options announce their starting values. This relies on the later load giving back the
    // same object.
    settings->gameSettingsSo = engine::Resources::Load<VornUserGameSettingsSo>("VornUserGameSettings");
    // The pointer is null in the test without the asset; then there are no options to listen to.
    // The listener copies the Id, because the loop's reference is gone by the time it is called.
    if (settings->gameSettingsSo)
      for (auto& setup : settings->gameSettingsSo->setups)
        setup.StateChange.AddListener([this, id = setup.Id](bool v) { announced.emplace_back(id, v); });
    Step();  // the singleton's first frame loads and applies the options again from the resources
    return *settings;
  }
  // The template and the content parent have to be set before the Step, in which the menu creates
  // its rows.
  VornSettingsUi& OpenMenu() {
    engine::GameObject& menu = UiObject::Create("Menu");
    engine::GameObject& content = UiObject::Create("Content", &menu.transform());
    auto& ui = menu.AddComponent<VornSettingsUi>();
    ui.prefabSetupElement = engine::TemplateRef("TestSettingsRow");
    ui.contentMenuSetup = engine::Ref<engine::Transform>(&content.transform());
    Step();
    return ui;
  }

  // Holds pairs of option Id and value in the order they were announced, so tests can check order
  // and count together.
  std::vector<std::pair<std::string, bool>> announced;
};

TEST_F(VornUserSettingsTest, FirstStartSavesEveryOptionAsTrueAndAnnouncesItOnce) {
  StartSettings();
  EXPECT_EQ(announced, (std::vector<std::pair<std::string, bool>>{{"opt.music", true}, {"opt.push", true}}));
  EXPECT_TRUE(engine::Prefs::HasKey("opt.music"));
  // The fallback passed here is false, so a true result can come only from a value that was really
  // saved.
  EXPECT_TRUE(engine::Prefs::GetBool("opt.push", false));
}

TEST_F(VornUserSettingsTest, ASavedFalseStartsFalse) {
  // The value is saved before the singleton starts, which makes this a later start and not a first
  // one.
  engine::Prefs::SetBool("opt.push", false);
  VornUsesGameSettings& settings = StartSettings();
  EXPECT_EQ(announced.back(), (std::pair<std::string, bool>{"opt.push", false}));
  EXPECT_FALSE(settings.Setup(1)->State());
  // There are two options, so index 2 is one past the end and must throw.
  EXPECT_THROW(static_cast<void>(settings.Setup(2)), std::out_of_range);
}

TEST_F(VornUserSettingsTest, ARowClickFlipsTheSpriteSavesAndAnnouncesOnceAcrossDisableAndEnable) {
  VornUsesGameSettings& settings = StartSettings();
  VornSettingsUi& menu = OpenMenu();
  engine::Transform& content = *menu.contentMenuSetup;
  ASSERT_EQ(content.ChildCount(), 2);
  auto* row = content.GetChild(0).gameObject().GetComponent<VornElementUserSetup>();
  EXPECT_EQ(row->nameSetup->text(), "Music");
  VornUiToggle& toggle = *row->toggle;
  // The two sprites are separate one-pixel objects, so comparing pointers tells which one the
  // toggle has put on its image.
  auto on = engine::ui::Sprite::Create(engine::Texture2D::FromImage({1, 1, {0, 0, 0, 255}}), {0, 0, 1, 1});
  auto off = engine::ui::Sprite::Create(engine::Texture2D::FromImage({1, 1, {9, 9, 9, 255}}), {0, 0, 1, 1});
  toggle.onToggle = on;
  toggle.offToggle = off;
  EXPECT_TRUE(toggle.StateToggle());

  // Switching the row off and on runs its disable and enable handling. If that left a second
  // subscription behind, the one click below would be handled twice.
  row->gameObject().SetActive(false);
  row->gameObject().SetActive(true);
  // Drops the announcements from the start, so that the list afterwards holds only what the click
  // caused.
  announced.clear();
  toggle.Click();
  EXPECT_EQ(announced, (std::vector<std::pair<std::string, bool>>{{"opt.music", false}}));
  // Here the fallback is true, so reading false proves that the click stored the value.
  EXPECT_FALSE(engine::Prefs::GetBool("opt.music", true));
  EXPECT_FALSE(settings.Setup(0)->State());
  EXPECT_EQ(toggle.imageController->sprite(), off);
  toggle.Click();
  EXPECT_EQ(toggle.imageController->sprite(), on);
}

TEST_F(VornUserSettingsTest, AMenuWithoutTheSingletonOrTheAssetShowsNothing) {
  // StartSettings has not been called, so the menu finds no singleton and creates no rows.
  VornSettingsUi& menu = OpenMenu();
  EXPECT_EQ(menu.contentMenuSetup->ChildCount(), 0);

  // The file is removed before the new world starts, so the asset loaded earlier cannot be reused
  // and the load fails.
  std::filesystem::remove(root / "assets" / "resources" / "VornUserGameSettings.json");
  NewWorld();
  engine::ScopedLogCapture log;
  VornUsesGameSettings& settings = StartSettings();
  EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "VornUsesGameSettings:VornUserSettings Not Loaded == null"));
  EXPECT_EQ(settings.SetupCount(), 0u);
  // Setting up the options again with no asset must be harmless, as the pointer is still null at
  // this point.
  EXPECT_NO_THROW(settings.InitSetup());
  VornSettingsUi& empty = OpenMenu();
  EXPECT_EQ(empty.contentMenuSetup->ChildCount(), 0);
}

TEST_F(VornUserSettingsTest, RegistrationAppendsOneCachedCreatorToTheFirstPriorityList) {
  VornUsesGameSettings::SubsystemRegistration();
  ASSERT_EQ(VornLoader::SystemsInitializeFuncListFirstPriority->size(), 1u);
  engine::ScopedLogCapture log;
  // Calling the queued entry is what creates the singleton; the capture is opened just before so
  // that it holds the creator's log line.
  VornLoader::SystemsInitializeFuncListFirstPriority->front()();
  EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Init user settings"));
  ASSERT_TRUE(VornUsesGameSettings::HasInstance());
  EXPECT_EQ(VornUsesGameSettings::Instance()->gameObject().Name(), "[VOrn] Vorn.VornCore.VornUsesGameSettings");
}

}  // namespace
}  // namespace vorn
