// Tests of the version label over scripted remote-settings completions and of the link button.
#include <gtest/gtest.h>

#include "core/settings/VornGameSettings.h"
#include "core/settings/VornGameSettingsCloud.h"
#include "core/settings/VornHttpOpenButton.h"
#include "core/settings/VornVersionShow.h"
#include "core/startup/VornGameCore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "tests/core/support/VornTestWorld.h"

namespace vorn {
namespace {

using engine::ConfigOrigin;
using engine::RuntimePlatform;
using UrlType = VornGameSettingsSo::UrlType;

// Builds a world with app version 1.0.3, puts a version label into it and checks the label's text
// after a given number of frames. The settings singleton comes from CreateSettings and the label
// from MakeLabel; the order of the two is up to the test, since the label waits for the settings.
// Remote values arrive as scripted completions once the sign-in is reported, and make the label
// rewrite itself. The link button's fixture derives from this one and reuses its settings, its
// fake remote values and its release-build default.
class VornVersionShowTest : public testing::VornTestWorld {
 protected:
  VornVersionShowTest() {
    app->version = "1.0.3";
    // The flag is static and outlives the test, so the old value is kept here and put back by the
    // destructor, which also runs after a failed assertion.
    _debugBuild = VornGameCore::isDebugBuild;
    VornGameCore::isDebugBuild = false;
  }
  ~VornVersionShowTest() override { VornGameCore::isDebugBuild = _debugBuild; }

  // The returned Text belongs to the label's object, so the reference is valid until that object
  // is destroyed. The name "Version" is what the destruction test searches for.
  engine::ui::Text& MakeLabel() {
    engine::GameObject& go = engine::ui::UiObject::Create("Version");
    auto& text = go.AddComponent<engine::ui::Text>();
    go.AddComponent<VornVersionShow>();
    return text;
  }
  void CreateSettings() {
    VornGameSettings::InstantiateSingleton(true);
    Step();
  }
  // Origin and status are fixed to a successful remote answer, so tests differ just in the values
  // delivered.
  static engine::FakeRemoteConfig::Scripted Completion(nlohmann::json config) {
    engine::FakeRemoteConfig::Scripted s;
    s.config = std::move(config);
    s.response = {ConfigOrigin::Remote, engine::ConfigRequestStatus::Success, {}};
    return s;
  }

 private:
  bool _debugBuild = true;
};

TEST_F(VornVersionShowTest, ReleaseBuildWithoutRemoteValuesEndsInTwoBlanks) {
  CreateSettings();
  engine::ui::Text& text = MakeLabel();
  Step(12);  // the settings wait tests every 10 frames
  // The separating blanks stay when the update note and the debug note between and behind them are
  // empty, hence the two at the end.
  EXPECT_EQ(text.text(), "v1.0.3-U  ");
}

TEST_F(VornVersionShowTest, WaitsForTheSettingsSingletonBeforeWriting) {
  engine::ui::Text& text = MakeLabel();
  // Long enough for two of the ten-frame checks to find no settings, so the empty text shows
  // waiting and not a check still to come.
  Step(25);
  EXPECT_EQ(text.text(), "");
  CreateSettings();
  Step(11);
  EXPECT_EQ(text.text(), "v1.0.3-U  ");
}

TEST_F(VornVersionShowTest, CompletionWithANewerVersionAndGroupRewritesTheLabel) {
  app->platform = RuntimePlatform::Android;
  VornGameCore::isDebugBuild = true;
  CreateSettings();
  engine::ui::Text& text = MakeLabel();
  Step(12);
  EXPECT_EQ(text.text(), "v1.0.3-U  debug");

  // The label's first read created the remote settings; they poll the sign-in every second.
  ASSERT_TRUE(VornGameSettingsCloud::HasInstance());
  // Queued before the sign-in is reported, so that the answer is ready when the first fetch runs.
  // The key matches the Android platform set above, and 1.0.4 is newer than the app's 1.0.3, which
  // brings the update note; group B replaces the U.
  remoteConfig->scripted.push_back(Completion({{"vorn.ABGroup", "B"}, {"vorn.version.android", "1.0.4"}}));
  VornGameSettings::SetServicesInitializedAndAuthorized(true);
  // 60 frames are one second, enough for the next sign-in poll; then come the delay before the
  // first fetch and two spare frames for the completion to reach the label.
  Step(60 + VornGameSettingsCloud::kFirstFetchFrames + 2);
  EXPECT_EQ(text.text(), "v1.0.3-B update available debug");
}

TEST_F(VornVersionShowTest, DestroyedLabelStopsListening) {
  CreateSettings();
  // Compared relative to this count, as other listeners may already be registered.
  const size_t before = VornGameSettingsCloud::ConfigUpdated.Count();
  MakeLabel();
  Step(12);
  EXPECT_EQ(VornGameSettingsCloud::ConfigUpdated.Count(), before + 1);
  engine::GameObject* label = nullptr;
  for (const auto& o : world->Objects())
    if (o->Name() == "Version") label = o.get();
  ASSERT_NE(label, nullptr);
  engine::Destroy(*label);
  Step();
  EXPECT_EQ(VornGameSettingsCloud::ConfigUpdated.Count(), before);
  // A listener left behind would be called here on a label that no longer exists.
  EXPECT_NO_THROW(VornGameSettingsCloud::ConfigUpdated.Invoke(ConfigOrigin::Remote));
}

// ---- link button ----

class VornHttpOpenButtonTest : public VornVersionShowTest {
 protected:
  VornHttpOpenButtonTest() {
    CreateSettings();
    engine::GameObject& go = engine::ui::UiObject::Create("Link");
    go.SetActive(false);  // designer data is in place before the object comes to life
    button = &go.AddComponent<engine::ui::Button>();
    linkButton = &go.AddComponent<VornHttpOpenButton>();
    linkButton->type = UrlType::Discord;
    linkButton->button = engine::Ref<engine::ui::Button>(button);
    go.SetActive(true);
  }
  // Needs the settings singleton, which the constructor creates first.
  VornGameSettingsSo& Asset() { return *VornGameSettings::Instance()->vornGameSettingsSo; }

  engine::ui::Button* button = nullptr;
  VornHttpOpenButton* linkButton = nullptr;
};

TEST_F(VornHttpOpenButtonTest, ClickWithoutARemoteKeyOpensTheAssetsAddress) {
  button->onClick.Invoke();
  ASSERT_EQ(app->openedUrls.size(), 1u);
  EXPECT_EQ(app->openedUrls[0], Asset().urlDiscord);
}

TEST_F(VornHttpOpenButtonTest, RemoteAddressWins) {
  // Set after the button came to life and before the click, so the address has to be looked up at
  // click time.
  remoteConfig->config = {{"vorn.url.discord", "https://discord.example.org/invite"}};
  button->onClick.Invoke();
  EXPECT_EQ(app->openedUrls, std::vector<std::string>{"https://discord.example.org/invite"});
}

TEST_F(VornHttpOpenButtonTest, DisabledAndEnabledAgainOpensOncePerClick) {
  linkButton->SetEnabled(false);
  button->onClick.Invoke();
  EXPECT_TRUE(app->openedUrls.empty());
  // Enabling must hook the click once: a handler left over from before would open the address
  // twice.
  linkButton->SetEnabled(true);
  button->onClick.Invoke();
  EXPECT_EQ(app->openedUrls.size(), 1u);
}

}  // namespace
}  // namespace vorn
