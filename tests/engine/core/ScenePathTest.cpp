// Scene asset paths: every registered scene's path inside the asset folder, refused folders,
// and loads that name a scene by its path.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Checks how a registered scene's name and folder become its asset path, and how a load finds a
// scene again from a name or a path. Registration fixes the path or throws for a folder it
// refuses. The path then shows up in the returned scene, in the load notification and in the log.
// The fixture records the path from each load notification, and a test clears that list before it
// compares.
class ScenePathTest : public testing::TestWorld {
 protected:
  ScenePathTest() {
    SceneManager::SceneLoaded().Add([this](Scene s, LoadSceneMode) { loadedPaths.push_back(s.Path()); });
  }
  std::vector<std::string> loadedPaths;
};

TEST_F(ScenePathTest, EveryRegisteredSceneHasItsPathInTheAssetFolder) {
  const struct {
    const char* name;
    const char* folder;
    const char* path;
  } cases[] = {
      {"Level", "Scenes/", "Assets/Scenes/Level.scene"},
      {"Lobby", "Scenes", "Assets/Scenes/Lobby.scene"},  // the missing '/' is added
      {"[Vorn]SplashScreen", "Vorn/Scenes/", "Assets/Vorn/Scenes/[Vorn]SplashScreen.scene"},
      {"Top", "", "Assets/Top.scene"},
  };
  for (const auto& c : cases) SceneRegistry::Register(c.name, c.folder, [](Scene) {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loadedPaths.clear();
    ScopedLogCapture capture;
    // The line that names the path is logged at Debug, so the threshold is lowered for this load
    // only and then set to Info.
    Log::SetMinLevel(LogLevel::Debug);
    const Scene scene = SceneManager::LoadScene(c.name, LoadSceneMode::Additive);
    Log::SetMinLevel(LogLevel::Info);
    EXPECT_EQ(scene.Path(), c.path);
    EXPECT_TRUE(std::string_view(scene.Path()).ends_with(kSceneFileExtension));
    EXPECT_EQ(loadedPaths, std::vector<std::string>{c.path}) << "the load notification carries the path";
    EXPECT_TRUE(capture->Contains(LogLevel::Debug, c.path)) << "the load's log line names the path";
  }
}

TEST_F(ScenePathTest, AFolderOutsideTheAssetFolderOrAnEmptyNameIsRefused) {
  // "Scenes/.." would end at the asset folder itself and is still refused, so a ".." step is
  // rejected even where the result does not climb out.
  for (const char* folder : {"/abs/", "../up/", "..", "Scenes/../../out/", "Scenes/.."}) {
    SCOPED_TRACE(folder);
    EXPECT_THROW(SceneRegistry::Register("Away", folder, [](Scene) {}), std::invalid_argument);
  }
  // A refused registration must leave nothing behind under that name.
  EXPECT_FALSE(SceneRegistry::Has("Away"));
  EXPECT_THROW(SceneRegistry::Register("", "Scenes/", [](Scene) {}), std::invalid_argument);
  // Dots inside a folder name are no climb.
  SceneRegistry::Register("Dotted", "Scenes/v1..2/", [](Scene) {});
  EXPECT_EQ(SceneManager::LoadScene("Dotted").Path(), "Assets/Scenes/v1..2/Dotted.scene");
}

TEST_F(ScenePathTest, ALoadMayNameASceneByItsPathWithoutTheExtension) {
  SceneRegistry::Register("PathLevel", "Scenes/Sub/", [](Scene) {});
  SceneRegistry::Register("PathBoss", "Scenes/", [](Scene) {});
  // A scene whose name reads like another's path: a name always wins.
  SceneRegistry::Register("Scenes/PathBoss", "Other/", [](Scene) {});
  SceneManager::LoadScene("PathLevel");
  const struct {
    const char* key;
    const char* path;
  } cases[] = {
      {"Assets/Scenes/Sub/PathLevel", "Assets/Scenes/Sub/PathLevel.scene"},
      {"Scenes/Sub/PathLevel", "Assets/Scenes/Sub/PathLevel.scene"},
      {"Assets/Scenes/PathBoss", "Assets/Scenes/PathBoss.scene"},
      {"Scenes/PathBoss", "Assets/Other/Scenes/PathBoss.scene"},
  };
  // The leading "Assets/" may be left out. "Scenes/PathBoss" matches both a registered name and
  // another scene's path and loads the named one, while "Assets/Scenes/PathBoss" matches only the
  // path.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    auto op = SceneManager::LoadSceneAsync(c.key);
    Step();
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(op->GetScene().Path(), c.path);
  }
  // The match is exact: the extension, a different case, a partial folder or a wrong folder all
  // fail. The error comes from the call itself, before any frame runs.
  for (const char* key : {"Assets/Scenes/Sub/PathLevel.scene", "Scenes/Sub/PathLevel.scene",
                          "assets/Scenes/Sub/PathLevel", "Sub/PathLevel", "Assets/PathLevel", ""}) {
    SCOPED_TRACE(key);
    EXPECT_THROW((void)SceneManager::LoadSceneAsync(key), std::invalid_argument);
  }
}

}  // namespace
}  // namespace engine
