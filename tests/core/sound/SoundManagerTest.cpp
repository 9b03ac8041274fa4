// Tests of the sound manager and sound assets: creation and loading from the resources,
// playing by kind through the mixer groups (checked on a recording audio device), one-shot
// layering, wait-while-playing, random clips, solo copies and their release, assets without
// a source, and the attachment of a source to a scene transform.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "core/sound/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/core/support/SoundUxTestWorld.h"

namespace vorn {
namespace {

using nlohmann::json;

// Plays sound assets built from small JSON settings and measures what reaches a recording audio
// device. Settings makes the fields for a kind and a mixer group, with extra adding to or
// replacing them; MakeAsset turns them into an asset, Boot creates the manager and Add hands the
// asset over, which gives it its source. After Play, StepAndListen moves the world on and returns
// the level heard, so volumes, mixer groups and layering are checked by their product. The later
// tests follow the lifetime of sources: copies, scene objects and tick listeners.
json Settings(int type, const char* group, json extra = json::object()) {
  json s = {{"assetType", type}, {"audioMixer", {{"mixer", "TestMixer"}, {"group", group}}}};
  s.update(extra);
  return s;
}

class SoundManagerTest : public testing::SoundUxTestWorld {
 protected:
  // Written before any asset exists, since assets name this mixer and one of its groups.
  SoundManagerTest() { WriteTestMixer(); }

  // A manager created the way start-up does, over the resources written so far.
  SoundManager& Boot() {
    SoundManager::Initialize();
    EXPECT_NE(SoundManager::Instance(), nullptr);
    return *SoundManager::Instance();
  }
  std::shared_ptr<SoundAsset> Add(SoundManager& manager, std::shared_ptr<SoundAsset> asset) {
    manager.AddAssets(asset);
    return asset;
  }
  // Changes the loaded mixer that the playing sources run through, so the new level is heard at
  // the next StepAndListen. A failed ASSERT here leaves this helper, not the calling test.
  void SetDb(const char* parameter, float db) {
    auto mixer = engine::Resources::Load<AudioMixerAsset>("TestMixer")->Mixer();
    ASSERT_TRUE(mixer->SetFloat(parameter, db));
  }
};

TEST_F(SoundManagerTest, StartUpCreatesOnePersistentManagerWithASourcePerShippedAsset) {
  CopyShippedSound();
  // Capturing starts before Boot because the line looked for is logged during creation.
  engine::ScopedLogCapture log;
  SoundManager& manager = Boot();
  SoundManager::Initialize();  // a second call while it lives does nothing

  EXPECT_EQ(manager.gameObject().Name(), "SoundManager");
  EXPECT_EQ(world->FindObjectsOfType<SoundManager>().size(), 1u);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Sound Manager успешно инициализировался!"));
  ASSERT_TRUE(manager.Settings());
  EXPECT_EQ(manager.Settings()->Name(), "SoundManagerSettings");

  ASSERT_EQ(manager.Assets(SoundAssetType::Music).size(), 1u);
  ASSERT_EQ(manager.Assets(SoundAssetType::Effects).size(), 2u);
  ASSERT_EQ(manager.Assets(SoundAssetType::UI).size(), 1u);
  auto music = manager.Assets(SoundAssetType::Music).front();
  ASSERT_NE(music->Source(), nullptr);
  EXPECT_EQ(music->Source()->gameObject().Name(), "MusicLoop");
  EXPECT_EQ(music->Source()->transform().Parent(), &manager.transform());
  EXPECT_TRUE(music->Source()->Loop());
  ASSERT_NE(music->Source()->OutputAudioMixerGroup(), nullptr);
  EXPECT_EQ(music->Source()->OutputAudioMixerGroup()->Path(), "Master/Music");
  EXPECT_EQ(manager.Assets(SoundAssetType::UI).front()->Source()->OutputAudioMixerGroup()->Path(), "Master/UI");

  // Persistent: it survives a scene load.
  engine::SceneRegistry::Register("SoundNextScene", "Scenes/", [](engine::Scene) {});
  // The asset's source hangs under the manager, so both have to outlast the change of scene.
  engine::SceneManager::LoadScene("SoundNextScene");
  Step(2);
  EXPECT_NE(SoundManager::Instance(), nullptr);
  EXPECT_NE(music->Source(), nullptr);
}

TEST_F(SoundManagerTest, SettingsAreReportedWhenMissingOrSeveral) {
  {
    engine::ScopedLogCapture log;
    SoundManager& manager = Boot();
    EXPECT_TRUE(
        log->Contains(engine::LogLevel::Error, "Sound Manager: Для корректной работы необходимо загрузить настройки!"));
    EXPECT_FALSE(manager.Settings());
  }
  // Initialize does nothing while a manager lives, so the second half needs a fresh world to make
  // the settings be looked up again.
  NewWorld();
  for (const char* name : {"SettingsA", "SettingsB"})
    WriteResource(name, {{"type", "SoundManagerSettings"}, {"globalMixer", "TestMixer"}});
  engine::ScopedLogCapture log;
  SoundManager& manager = Boot();
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning,
                            "Sound Manager: В проекте несколько настроек звуков! Используются настройки: SettingsA"));
  ASSERT_TRUE(manager.Settings());
  EXPECT_EQ(manager.Settings()->Name(), "SettingsA");
}

TEST_F(SoundManagerTest, MusicPlaysThroughTheMusicGroup) {
  SoundManager& manager = Boot();
  auto music = Add(manager, MakeAsset("Music", Settings(0, "Music", {{"isLoop", true}, {"volume", 0.5}})));
  music->Play();
  EXPECT_TRUE(music->IsPlay());
  // The test tone has level 0.5 and the asset plays it at volume 0.5, which gives 0.25 while the
  // group is at 0 dB.
  EXPECT_NEAR(StepAndListen(), 0.5f * 0.5f, 1e-4);
  SetDb("VolumeMusic", -80.0f);
  // -80 dB has to mean silence: taken as a plain factor of 0.0001 it would leave 0.000025, which
  // is above the tolerance.
  EXPECT_NEAR(StepAndListen(), 0.0f, 1e-6);
  SetDb("VolumeMusic", -6.0f);
  EXPECT_NEAR(StepAndListen(), 0.25f * engine::DbToLinear(-6.0f), 1e-4);
  // Muting effects leaves music alone.
  SetDb("VolumeEffects", -80.0f);
  // Music is still at -6 dB, about half of 0.25, so roughly 0.125 is expected.
  EXPECT_GT(StepAndListen(), 0.1f);
}

TEST_F(SoundManagerTest, EffectsAndUiLayerOneShotsAtTheAssetVolume) {
  SoundManager& manager = Boot();
  for (auto [type, group] : {std::pair{1, "Effects"}, std::pair{2, "UI"}}) {
    SCOPED_TRACE(group);
    auto shot = Add(manager, MakeAsset(group, Settings(type, group, {{"volume", 0.4}})));
    // The source plays at the asset's volume and scales each one-shot by it again.
    const float oneShot = 0.5f * 0.4f * 0.4f;
    shot->Play();
    EXPECT_NEAR(StepAndListen(), oneShot, 1e-4);
    shot->Play();
    shot->Play();
    // The first shot is still sounding, so the two new ones make three voices and 0.24. Stopping
    // below must end all of them, not just the latest.
    EXPECT_NEAR(StepAndListen(), 3 * oneShot, 1e-4);
    EXPECT_EQ(audio().VoiceCount(), 3u);
    shot->StopClip();
    EXPECT_FALSE(shot->IsPlay());
    EXPECT_NEAR(StepAndListen(), 0.0f, 1e-6);
  }
}

TEST_F(SoundManagerTest, WaitPlayNeitherRestartsNorLayersUntilTheSoundHasEnded) {
  SoundManager& manager = Boot();
  auto shot = Add(manager, MakeAsset("Wait", Settings(1, "Effects", {{"waitPlay", true}}), 1, 0.25f));
  shot->Play();
  // Six frames are 0.1 s, well inside the 0.25 s clip, so the next Play meets a sound still
  // running. An unchanged position rules out a restart, and the single voice rules out a layer.
  Step(6);
  const float position = shot->Source()->Time();
  ASSERT_GT(position, 0.05f);
  shot->Play();
  EXPECT_EQ(audio().VoiceCount(), 1u);
  EXPECT_FLOAT_EQ(shot->Source()->Time(), position);
  Step(20);  // the 0.25 s clip has ended
  EXPECT_FALSE(shot->IsPlay());
  shot->Play();
  EXPECT_TRUE(shot->IsPlay());
  EXPECT_LT(shot->Source()->Time(), 0.01f);
}

TEST_F(SoundManagerTest, RandomClipsReachEveryClipAndPlainOnesAlwaysTheFirst) {
  SoundManager& manager = Boot();
  auto random = Add(manager, MakeAsset("Random", Settings(0, "Music", {{"isRandomSound", true}}), 3));
  auto plain = Add(manager, MakeAsset("Plain", Settings(0, "Music"), 3));
  std::set<std::string> randomPicks;
  std::set<std::string> plainPicks;
  // Sixty rounds make a miss negligible: with even picks, the chance that one of three clips never
  // comes up is about 3 * (2/3)^60, below one in a billion.
  for (int i = 0; i < 60; ++i) {
    random->Play();
    plain->Play();
    randomPicks.insert(random->Source()->Clip()->Name());
    plainPicks.insert(plain->Source()->Clip()->Name());
  }
  EXPECT_EQ(randomPicks, (std::set<std::string>{"RandomClip0", "RandomClip1", "RandomClip2"}));
  EXPECT_EQ(plainPicks, (std::set<std::string>{"PlainClip0"}));
}

TEST_F(SoundManagerTest, AKindOutsideTheEnumerationMakesPlayANoOp) {
  SoundManager& manager = Boot();
  // The kinds in use are 0 to 2. Kind 7 can still be added to the manager; it is Play that finds
  // nothing to do.
  auto odd = Add(manager, MakeAsset("Odd", Settings(7, "Effects")));
  odd->Play();
  EXPECT_FALSE(odd->IsPlay());
  EXPECT_EQ(audio().VoiceCount(), 0u);
}

TEST_F(SoundManagerTest, SoloCopiesPlayOnIndependentSources) {
  SoundManager& manager = Boot();
  auto shot = Add(manager, MakeAsset("Shot", Settings(1, "Effects")));
  auto first = shot->GetSoloSource();
  auto second = shot->GetSoloSource();
  ASSERT_NE(first->Source(), nullptr);
  ASSERT_NE(second->Source(), nullptr);
  EXPECT_NE(first->Source(), second->Source());
  EXPECT_NE(first->Source(), shot->Source());
  // The original and its two copies: a copy is registered with the manager under the same kind.
  EXPECT_EQ(manager.Assets(SoundAssetType::Effects).size(), 3u);
  first->Play();
  second->Play();
  first->StopClip();
  EXPECT_FALSE(first->IsPlay());
  EXPECT_TRUE(second->IsPlay());
  // One copy at 0.5; if stopping the first had failed the level would be 1.0, and if it had
  // stopped both it would be 0.
  EXPECT_NEAR(StepAndListen(), 0.5f, 1e-4);
}

TEST_F(SoundManagerTest, ASoloCopyIsReleasedWithItsHolder) {
  SoundManager& manager = Boot();
  // The fade effect is here because it listens to Tick, which makes a copy that was not cleaned up
  // visible in the listener count. Its curve has no keys, as nothing is played.
  auto music = Add(manager, MakeAsset("Music", Settings(0, "Music"), 1, 1.0f,
                                      json::array({{{"type", "Fade"}, {"fade", {{"keys", json::array()}}}}})));
  const size_t ticks = manager.Tick.Count();
  // Rebuilding turrets many times must not pile up sources.
  for (int round = 0; round < 5; ++round) {
    auto copy = music->GetSoloSource();
    // This reference turns empty once the source's object is destroyed, so it shows the release
    // without keeping the object alive.
    engine::Ref<engine::GameObject> holder(&copy->Source()->gameObject());
    EXPECT_EQ(manager.Tick.Count(), ticks + 1);
    // Dropping the last holder removes the listener at once, while the source's object goes during
    // the next step. The manager's list must therefore not keep the copy alive.
    copy.reset();
    EXPECT_EQ(manager.Tick.Count(), ticks);
    Step();
    EXPECT_FALSE(holder) << "round " << round;
  }
  EXPECT_EQ(manager.Assets(SoundAssetType::Music).size(), 1u);
  // What remains is the source of the original asset.
  EXPECT_EQ(manager.transform().ChildCount(), 1);
}

TEST_F(SoundManagerTest, AnAssetWithoutClipsHasNoSourceAndEveryOperationIsANoOp) {
  SoundManager& manager = Boot();
  auto empty = std::make_shared<SoundAsset>();
  empty->SetName("Silent");
  engine::ScopedLogCapture log;
  manager.AddAssets(empty);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Silent: There are no sounds in the asset!!"));
  // The asset is listed in spite of the error, under Music because no kind was set.
  EXPECT_EQ(manager.Assets(SoundAssetType::Music).size(), 1u);
  EXPECT_EQ(empty->Source(), nullptr);

  engine::GameObject& point = engine::GameObject::Create("Point");
  auto clip = Tone("Loose", 0.5f);
  empty->Play();
  empty->PlayOneShot(clip);
  empty->PlayClip(clip);
  empty->StopClip();
  // With no source there is nothing to attach, so the point gets no child and LocalPoint stays
  // null.
  empty->SetTargetPoint(point.transform());
  EXPECT_FALSE(empty->IsPlay());
  EXPECT_EQ(point.transform().ChildCount(), 0);
  EXPECT_EQ(empty->LocalPoint(), nullptr);
  EXPECT_EQ(audio().VoiceCount(), 0u);
}

TEST_F(SoundManagerTest, AnAssetTheManagerNeverSawPlaysNothing) {
  Boot();
  auto stray = MakeAsset("Stray", Settings(1, "Effects"));
  stray->Play();
  EXPECT_FALSE(stray->IsPlay());
  // A copy of an asset without a source has none either, so callers have to expect a null Source.
  auto copy = stray->GetSoloSource();
  EXPECT_EQ(copy->Source(), nullptr);
}

TEST_F(SoundManagerTest, ASourceMovedToASceneObjectLivesAndDiesWithIt) {
  SoundManager& manager = Boot();
  auto shot = Add(manager, MakeAsset("Shot", Settings(1, "Effects")));
  engine::GameObject& turret = engine::GameObject::Create("Turret");
  turret.transform().SetPosition({3.0f, 1.0f, 2.0f});
  shot->SetTargetPoint(turret.transform());
  EXPECT_EQ(shot->LocalPoint(), &turret.transform());
  EXPECT_EQ(shot->Source()->transform().Parent(), &turret.transform());
  // The source sits exactly at the turret's origin; the turret was moved off the world's origin so
  // that a source left at its old place would show a non-zero local position.
  EXPECT_EQ(shot->Source()->transform().LocalPosition(), glm::vec3(0.0f, 0.0f, 0.0f));
  engine::Destroy(turret);
  Step();
  // After the object is gone Source must answer null rather than a stale pointer, and Play has to
  // cope with that.
  EXPECT_EQ(shot->Source(), nullptr);
  shot->Play();
  EXPECT_FALSE(shot->IsPlay());
}

TEST_F(SoundManagerTest, TickRunsEveryFrameAndClearUpLeavesIt) {
  SoundManager& manager = Boot();
  int ticks = 0;
  auto token = manager.Tick.Add([&] { ++ticks; });
  Step(3);
  EXPECT_EQ(ticks, 3);
  // The counting listener is taken off so that the counts below belong to the fade effect alone.
  manager.Tick.Remove(token);
  auto music = Add(manager, MakeAsset("Music", Settings(0, "Music"), 1, 1.0f,
                                      json::array({{{"type", "Fade"}, {"fade", {{"keys", json::array()}}}}})));
  EXPECT_EQ(manager.Tick.Count(), 1u);
  // ClearUp detaches the effects from Tick, bringing the count from 1 to 0.
  music->ClearUp();
  EXPECT_EQ(manager.Tick.Count(), 0u);
  ASSERT_NE(music->Source(), nullptr);  // the source stays
}

}  // namespace
}  // namespace vorn
