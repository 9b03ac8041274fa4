// Tests of the settings singleton: the asset load and its error line, the link pairs, and
// the services start with its retries (driven by the fake game services and stepped frames).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/settings/VornGameSettings.h"
#include "core/settings/VornGameSettingsSo.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/core/support/VornTestWorld.h"
#include "tests/support/CaseNames.h"

namespace vorn::test_assets {
// An asset of another type, put under the settings' name.
class OtherAsset : public engine::Asset<OtherAsset> {};
}  // namespace vorn::test_assets

// Describes the asset type by a name and an empty field list. The specialization has to come
// before the first use that instantiates Fields for this type.
template <>
struct engine::Fields<vorn::test_assets::OtherAsset> {
  static constexpr std::string_view Name = "OtherAsset";
  static constexpr auto List = std::make_tuple();
};

namespace vorn {
namespace {

using engine::LogLevel;
using engine::ServicesInitializationState;
using test_assets::OtherAsset;
using UrlType = VornGameSettingsSo::UrlType;

class VornGameSettingsTest : public testing::VornTestWorld {
 protected:
  VornGameSettings& CreateSettings() {
    VornGameSettings::InstantiateSingleton(true);
    return *VornGameSettings::Instance();
  }
};

TEST_F(VornGameSettingsTest, LoadsTheShippedAssetAtStart) {
  VornGameSettings& settings = CreateSettings();
  EXPECT_EQ(settings.vornGameSettingsSo, nullptr);  // loaded before the first frame, not at creation
  Step();
  ASSERT_NE(settings.vornGameSettingsSo, nullptr);
  EXPECT_EQ(settings.vornGameSettingsSo->Name(), "VornGameSettings");
  EXPECT_FALSE(settings.vornGameSettingsSo->gameScenes.empty());
  EXPECT_EQ(settings.SplashScreenColor(), engine::Color::FromHex("#16222EFF"));
  EXPECT_FALSE(settings.splashScreenLoaded());
  // Shared by reference with every reader.
  EXPECT_EQ(settings.vornGameSettingsSo, engine::Resources::Load<VornGameSettingsSo>("VornGameSettings"));
}

// With no asset the pointer stays null and one error line is written, but start-up goes on to the
// services. Reading the splash colour then throws std::logic_error instead of giving a default.
TEST_F(VornGameSettingsTest, MissingAssetWritesTheErrorLineAndStillStartsTheServices) {
  const auto empty = std::filesystem::temp_directory_path() / "vorn-settings-no-assets";
  std::filesystem::create_directories(empty);
  // The old world is destroyed first; the assignment alone would build the new one while the old
  // one still existed.
  world.reset();
  world =
      std::make_unique<engine::World>(engine::WorldOptions{.fixedFrameTime = 1.0f / 60, .assetsDir = empty.string()});
  auto services = std::make_unique<engine::FakeGameServices>();
  // Ownership moves into Services below, so this reference is kept to read the call counts.
  engine::FakeGameServices& fake = *services;
  engine::Services::SetGameServices(std::move(services));
  engine::ScopedLogCapture log;

  VornGameSettings& settings = CreateSettings();
  Step();
  EXPECT_EQ(settings.vornGameSettingsSo, nullptr);
  ASSERT_EQ(log->Count(LogLevel::Error), 1);
  EXPECT_EQ(log->entries.back().text, "<color=red>[VornGameSettings] VornSettings Not Loaded == null</color>");
  EXPECT_THROW(static_cast<void>(settings.SplashScreenColor()), std::logic_error);

  StepSeconds(7);
  EXPECT_EQ(fake.initializeCalls, 1);
  EXPECT_TRUE(VornGameSettings::ServicesInitializedAndAuthorized());
}

// Unlike a missing asset, one of the wrong type raises an exception that ends the start before the
// services are tried. Hence no initialise call even after 30 s, well past the usual first attempt
// at about 6 s.
TEST_F(VornGameSettingsTest, AssetOfAnotherTypeIsACastErrorAndNoServicesStart) {
  engine::Resources::Add("VornGameSettings", std::make_shared<OtherAsset>());
  engine::ScopedLogCapture log;
  VornGameSettings& settings = CreateSettings();
  Step();
  EXPECT_EQ(settings.vornGameSettingsSo, nullptr);
  EXPECT_EQ(log->Count(LogLevel::Exception), 1);
  EXPECT_TRUE(log->Contains(LogLevel::Exception, "InvalidCastError"));
  StepSeconds(30);
  EXPECT_EQ(gameServices->initializeCalls, 0);
  EXPECT_FALSE(VornGameSettings::ServicesInitializedAndAuthorized());
}

// The checks bracket the attempt: nothing at 5.9 s, done at 6.1 s. The 0.1 s beyond the 6 s of
// waiting has to hold the frames that initialisation and sign-in take.
TEST_F(VornGameSettingsTest, FirstAttemptSignsInAfterFiveSecondsAFrameAndOneSecond) {
  CreateSettings();
  Step();  // start: the services task begins
  StepSeconds(5.9);
  EXPECT_EQ(gameServices->initializeCalls, 0);
  EXPECT_FALSE(VornGameSettings::ServicesInitializedAndAuthorized());
  StepSeconds(0.2);  // 6 s and a frame: the attempt runs; init and sign-in take a frame each
  EXPECT_EQ(gameServices->initializeCalls, 1);
  EXPECT_EQ(gameServices->signInCalls, 1);
  EXPECT_TRUE(VornGameSettings::ServicesInitializedAndAuthorized());
  StepSeconds(40);  // the task has ended: no further attempts
  EXPECT_EQ(gameServices->initializeCalls, 1);
  EXPECT_EQ(gameServices->signInCalls, 1);
}

// An attempt that finds the services initialised and signed in only sets the flag, so both call
// counts stay at 0.
TEST_F(VornGameSettingsTest, ServicesReadyFromAnotherClientSetTheFlagWithoutSignIn) {
  gameServices->state = ServicesInitializationState::Initialized;
  gameServices->signedIn = true;
  CreateSettings();
  StepSeconds(6.2);
  EXPECT_TRUE(VornGameSettings::ServicesInitializedAndAuthorized());
  EXPECT_EQ(gameServices->initializeCalls, 0);
  EXPECT_EQ(gameServices->signInCalls, 0);
}

// An attempt that meets a running initialisation neither starts another nor signs in. The first
// comes at about 6 s, the wait after it ends at about 21 s, and the second acts at about 22 s. So
// the flag is still false at 6.2 + 15.5 = 21.7 s and true at 22.7 s.
TEST_F(VornGameSettingsTest, ServicesStillInitialisingAreTriedAgainFifteenSecondsLater) {
  gameServices->state = ServicesInitializationState::Initializing;  // the ad settings are at it
  CreateSettings();
  StepSeconds(6.2);
  EXPECT_EQ(gameServices->initializeCalls, 0);
  EXPECT_EQ(gameServices->signInCalls, 0);
  EXPECT_FALSE(VornGameSettings::ServicesInitializedAndAuthorized());
  gameServices->state = ServicesInitializationState::Initialized;  // the other client finished
  StepSeconds(15.5);
  EXPECT_FALSE(VornGameSettings::ServicesInitializedAndAuthorized());  // the attempt adds a frame and 1 s
  StepSeconds(1);
  EXPECT_EQ(gameServices->initializeCalls, 0);
  EXPECT_EQ(gameServices->signInCalls, 1);
  EXPECT_TRUE(VornGameSettings::ServicesInitializedAndAuthorized());
}

TEST_F(VornGameSettingsTest, FailedSignInIsLoggedAndRetriedUntilSignedIn) {
  // Holds the numbers of the calls that fail, counted from 1: the first sign-in fails and the
  // second succeeds.
  gameServices->signInFailures = {1};
  engine::ScopedLogCapture log;
  CreateSettings();
  StepSeconds(6.2);
  EXPECT_EQ(log->Count(LogLevel::Exception), 1);
  EXPECT_TRUE(log->Contains(LogLevel::Exception, "scripted failure of anonymous sign-in"));
  EXPECT_FALSE(VornGameSettings::ServicesInitializedAndAuthorized());
  StepSeconds(16.2);
  EXPECT_EQ(gameServices->initializeCalls, 1);  // already initialised: only the sign-in is repeated
  EXPECT_EQ(gameServices->signInCalls, 2);
  EXPECT_TRUE(VornGameSettings::ServicesInitializedAndAuthorized());
  EXPECT_EQ(log->Count(LogLevel::Exception), 1);
}

// Attempts are about 16 s apart, the 15 s wait plus the attempt's own frame and second, so they
// fall at about 6, 22 and 38 s. The checks at 6.2, 22.3 and 38.4 s see one, two and three calls.
TEST_F(VornGameSettingsTest, FailedInitialisationIsRetriedEveryFifteenSeconds) {
  gameServices->initializeFailures = {1, 2};
  engine::ScopedLogCapture log;
  CreateSettings();
  StepSeconds(6.2);
  EXPECT_EQ(gameServices->initializeCalls, 1);
  StepSeconds(16.1);
  EXPECT_EQ(gameServices->initializeCalls, 2);
  EXPECT_FALSE(VornGameSettings::ServicesInitializedAndAuthorized());
  StepSeconds(16.1);
  EXPECT_EQ(gameServices->initializeCalls, 3);
  EXPECT_TRUE(VornGameSettings::ServicesInitializedAndAuthorized());
  EXPECT_EQ(log->Count(LogLevel::Exception), 2);
}

// Needs no settings instance, as the version comes from the application.
TEST_F(VornGameSettingsTest, AppVersionIsTheApplicationsOwn) {
  app->version = "3.4.5";
  EXPECT_EQ(VornGameSettings::AppVersion(), "3.4.5");
}

struct UrlCase {
  // An int rather than UrlType, so that the table can also list values without a link of their
  // own.
  int type;
  std::string key;
};

class VornGameSettingsUrlTest : public ::testing::TestWithParam<UrlCase> {};

// In a fresh asset each type in the table has the site address, so only the key tells the pairs
// apart.
TEST_P(VornGameSettingsUrlTest, FreshAssetGivesTheKeyAndTheSiteAddress) {
  VornGameSettingsSo fresh;
  const auto [key, address] = fresh.GetUrl(static_cast<UrlType>(GetParam().type));
  EXPECT_EQ(key, GetParam().key);
  EXPECT_EQ(address, VornGameSettingsSo::kSiteAddress);
}

// The values 8 and -1 fall back to the site pair, the same as type 0.
INSTANTIATE_TEST_SUITE_P(
    Table, VornGameSettingsUrlTest,
    ::testing::Values(UrlCase{0, "vorn.url.site"}, UrlCase{1, "vorn.version.android.updateurl"},
                      UrlCase{2, "vorn.version.ios.updateurl"}, UrlCase{3, "vorn.url.merch"},
                      UrlCase{4, "vorn.url.youtube"}, UrlCase{5, "vorn.url.discord"}, UrlCase{6, "vorn.url.tiktok"},
                      UrlCase{7, "vorn.url.instagram"}, UrlCase{8, "vorn.url.site"}, UrlCase{-1, "vorn.url.site"}),
    ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("Type {} {}", c.type, c.key); }));

// Changed values show that the address comes from the type's own field, which the shared default
// could not. Type 8 follows the changed site address, so the fallback reads the field and not the
// constant.
TEST(VornGameSettingsSoTest, EachTypeReadsItsOwnPair) {
  VornGameSettingsSo so;
  so.urlDiscord = "https://chat.example.org";
  so.urlRemoteKeyDiscord = "custom.discord";
  so.urlSite = "https://home.example.org";
  EXPECT_EQ(so.GetUrl(UrlType::Discord),
            (std::pair<std::string, std::string>{"custom.discord", "https://chat.example.org"}));
  EXPECT_EQ(so.GetUrl(UrlType::Site).second, "https://home.example.org");
  EXPECT_EQ(so.GetUrl(static_cast<UrlType>(8)).second, "https://home.example.org");
}

}  // namespace
}  // namespace vorn
