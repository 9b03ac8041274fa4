// Test of a level scene whose data assets are damaged or missing: built on a copy of the shipped
// assets with one asset broken, it says once which asset and what to do, asks the run to quit and
// writes no save. Each case works in its own temporary asset folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "content/Content.h"
#include "content/startup/StartupContent.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/economy/PoolMoneyObject.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEvent.h"
#include "tests/support/TempPrefs.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

struct BrokenAsset {
  const char* name;
  const char* file;     // under resources/; nullptr: the shipped assets as they are
  const char* content;  // what the file then holds; nullptr: the file is removed
  const char* logHas;   // the asset as the message names it
};

class LevelStartFailureTest : public engine::testing::TestWorld, public ::testing::WithParamInterface<BrokenAsset> {
 protected:
  LevelStartFailureTest()
      : assets(fs::temp_directory_path() / ("level-start-assets-" + std::to_string(std::random_device{}()))),
        prefs("level-start") {
    fs::copy(RAILWARDEN_ASSETS_DIR, assets, fs::copy_options::recursive);
    engine::WorldOptions options = world->Options();
    options.assetsDir = assets.string();
    world.reset();
    world = std::make_unique<engine::World>(options);
    content::RegisterContent();
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
    game::PoolMoneyObject::ResetForTests();
  }
  ~LevelStartFailureTest() override {
    content::SetRunTools({});
    world.reset();
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
    game::PoolMoneyObject::ResetForTests();
    std::error_code error;
    fs::remove_all(assets, error);
  }

  fs::path assets;
  engine::testing::TempPrefs prefs;
};

TEST_P(LevelStartFailureTest, ADamagedAssetIsNamedOnceAndTheRunQuitsWithoutSaving) {
  const BrokenAsset& c = GetParam();
  if (c.file != nullptr) {
    const fs::path file = assets / "resources" / c.file;
    if (c.content == nullptr) {
      ASSERT_TRUE(fs::remove(file));
    } else {
      std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
    }
  }
  // A player's saves, which a level that never starts must leave as they are.
  engine::Prefs::SetInt("JV_CurrentLevel", 2);
  engine::Prefs::SetInt("JV_Money", 777);
  engine::ScopedLogCapture log;
  engine::SceneManager::LoadScene(std::string(content::kLevelScene), engine::LoadSceneMode::Single);
  Step(3);
  if (c.file == nullptr) {
    EXPECT_FALSE(content::LevelStartFailed());
    EXPECT_FALSE(world->QuitRequested());
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log->Count(engine::LogLevel::Exception), 0);
    return;
  }
  EXPECT_TRUE(content::LevelStartFailed());
  EXPECT_TRUE(world->QuitRequested());
  ASSERT_EQ(log->Count(engine::LogLevel::Error), 1) << "one message, not the failures that follow from it";
  EXPECT_EQ(log->Count(engine::LogLevel::Exception), 0);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "the game's data is damaged"));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "reinstall the game"));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, c.logHas));
  EXPECT_EQ(engine::Prefs::Keys(), (std::vector<std::string>{"JV_CurrentLevel", "JV_Money"}));
  EXPECT_EQ(engine::Prefs::GetInt("JV_CurrentLevel"), 2);
  EXPECT_EQ(engine::Prefs::GetInt("JV_Money"), 777);
}

INSTANTIATE_TEST_SUITE_P(
    Assets, LevelStartFailureTest,
    ::testing::Values(BrokenAsset{"Shipped", nullptr, nullptr, ""},
                      BrokenAsset{"GameSettingEmpty", "GameSetting.json", "", "'GameSetting'"},
                      BrokenAsset{"GameSettingNotJson", "GameSetting.json", "{\"type\": \"GameSetting\",",
                                  "'GameSetting'"},
                      BrokenAsset{"PlayerDataUnknownField", "PlayerData.json",
                                  "{\"type\": \"PlayerData\", \"money\": 200, \"wallet\": 3}", "'PlayerData'"},
                      BrokenAsset{"CardMissing", "Cards/CardBuyHero.json", nullptr, "Cards/CardBuyHero"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
