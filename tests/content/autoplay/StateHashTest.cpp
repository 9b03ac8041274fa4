// Tests of the state-hash file during a run: a completed level appends its line, and a line that
// cannot be written ends the run once, through the failure callback and the application's quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content/Content.h"
#include "content/autoplay/StateHash.h"
#include "content/level/GameFlowContent.h"
#include "content/level/LevelWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/FakeServices.h"
#include "engine/services/Services.h"
#include "game/economy/PoolMoneyObject.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameManager.h"
#include "tests/support/TempPrefs.h"
#include "tests/support/TestWorld.h"

namespace {

class StateHashTest : public engine::testing::TestWorld {
 protected:
  StateHashTest() : prefs("content-state-hash") {
    content::RegisterContent();
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
    game::PoolMoneyObject::ResetForTests();
    auto installed = std::make_unique<engine::FakeApplication>();
    application = installed.get();
    engine::Services::SetApplication(std::move(installed));
  }
  ~StateHashTest() override {
    world.reset();
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
    game::PoolMoneyObject::ResetForTests();
  }

  // Watches a fresh level with `file`, counting the failure callback's calls.
  content::StateHash& Watch(const std::string& file) {
    level = content::BuildLevelWorld();
    manager = &content::StartGameFlow(level);
    auto& hash = engine::GameObject::Create("StateHash").AddComponent<content::StateHash>();
    hash.Watch(level, file, [this] { ++failures; });
    return hash;
  }
  void CompleteLevel() {
    manager->SetCurrentState(game::GameState::LevelComplete);
    Step();
  }

  engine::testing::TempPrefs prefs;
  engine::FakeApplication* application = nullptr;
  content::LevelWorld level;
  game::GameManager* manager = nullptr;
  int failures = 0;
};

TEST_F(StateHashTest, CompletedLevelAppendsItsLineAndTheRunGoesOn) {
  const std::filesystem::path file = prefs.dir / "hashes.txt";
  content::StateHash& hash = Watch(file.string());
  CompleteLevel();
  std::ifstream in(file);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line.rfind("level 1 ", 0), 0u) << line;
  EXPECT_FALSE(hash.WriteFailed());
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(application->quitCalls, 0);
}

TEST_F(StateHashTest, LineThatCannotBeWrittenStopsTheRunOnce) {
  engine::ScopedLogCapture log;
  content::StateHash& hash = Watch("/dev/full");
  CompleteLevel();
  EXPECT_TRUE(hash.WriteFailed());
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(application->quitCalls, 1);
  ASSERT_EQ(log->Count(engine::LogLevel::Error), 1);
  EXPECT_NE(log->entries.back().text.find("cannot write the state-hash file '/dev/full'"), std::string::npos);
  // The file is given up: a later completion neither writes nor reports again.
  manager->SetCurrentState(game::GameState::Lobby);
  CompleteLevel();
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(application->quitCalls, 1);
}

}  // namespace
