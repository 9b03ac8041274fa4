// SoundUxTestWorld: a framework test world over a private assets folder (resources written by
// the case, the shipped sound clips and input maps linked in) and a private data folder, with
// a recording audio device and fake application and haptics, so sound and default-UX cases
// see exactly the assets they declare, can read what was mixed, and can start a second run
// over the same saves. Main thread only.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "core/foundation/VornStatics.h"
#include "core/sound/SoundAsset.h"
#include "core/startup/VornLoader.h"
#include "core/ui/VornTabUI.h"
#include "core/ux/VOrnDefaultUxRegistration.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/World.h"
#include "engine/services/FakeServices.h"
#include "engine/services/Services.h"
#include "tests/support/TestWorld.h"

namespace vorn::testing {

class SoundUxTestWorld : public ::testing::Test {
 protected:
  SoundUxTestWorld() {
    ResetStatics();
    RegisterDefaultUxTypes();
    static int counter = 0;
    root = std::filesystem::temp_directory_path() /
           ("railwarden-sound-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "assets" / "resources");
    std::filesystem::create_directories(root / "data");
    for (const char* folder : {"sounds", "input", "fonts"})
      std::filesystem::create_directory_symlink(std::filesystem::path(RAILWARDEN_ASSETS_DIR) / folder,
                                                root / "assets" / folder);
    dataDir = (root / "data").string();
    NewWorld();
  }
  ~SoundUxTestWorld() override {
    world.reset();
    ResetStatics();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }

  // Replaces the world by a fresh one over the same folders (a second run of the game).
  void NewWorld() {
    world.reset();
    ResetStatics();
    engine::WorldOptions options;
    options.fixedFrameTime = 1.0f / 60.0f;
    options.seed = 1;
    options.assetsDir = (root / "assets").string();
    options.dataDir = dataDir;
    world = std::make_unique<engine::World>(options);
    auto recorder = std::make_unique<engine::RecordingAudioDevice>();
    device = recorder.get();
    audio().SetDevice(std::move(recorder));
    auto application = std::make_unique<engine::FakeApplication>();
    app = application.get();
    engine::Services::SetApplication(std::move(application));
    auto haptics = std::make_unique<engine::FakeHaptics>();
    this->haptics = haptics.get();
    engine::Services::SetHaptics(std::move(haptics));
  }

  static void ResetStatics() {
    VornStatics::ResetForTests();
    VornLoader::ResetForTests();
    VornTabUI::ResetForTests();
  }

  void Step(int frames = 1) { world->Step(frames); }

  // Writes resources/<name>.json.
  void WriteResource(const std::string& name, const nlohmann::json& json) {
    const auto path = root / "assets" / "resources" / (name + ".json");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << json.dump(2);
  }
  // Copies a shipped resource file into the private folder.
  void CopyShippedResource(const std::string& name) {
    const auto to = root / "assets" / "resources" / (name + ".json");
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(std::filesystem::path(RAILWARDEN_ASSETS_DIR) / "resources" / (name + ".json"), to,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // The shipped mixer, sound settings and the four sound assets.
  void CopyShippedSound() {
    for (const char* name : {"GameAudioMixer", "SoundManagerSettings", "Sounds/MusicLevel", "Sounds/SoundShot",
                             "Sounds/SoundExplosion", "Sounds/SoundClickUI"})
      CopyShippedResource(name);
  }

  // A mixer asset "TestMixer" with Music, Effects and UI at 0 dB, exposed as VolumeMusic,
  // VolumeEffects and VolumeUI.
  void WriteTestMixer() {
    WriteResource(
        "TestMixer",
        {{"type", "AudioMixerAsset"},
         {"mixer",
          {{"name", "TestMixer"},
           {"master",
            {{"name", "Master"}, {"children", {{{"name", "Music"}}, {{"name", "Effects"}}, {{"name", "UI"}}}}}},
           {"exposed",
            {{{"name", "VolumeMusic"}, {"group", "Music"}},
             {{"name", "VolumeEffects"}, {"group", "Effects"}},
             {{"name", "VolumeUI"}, {"group", "UI"}}}}}}});
  }

  // A sound asset made in code from its settings JSON, with clips of constant value.
  static std::shared_ptr<SoundAsset> MakeAsset(const std::string& name, const nlohmann::json& settings,
                                               int clipCount = 1, float seconds = 1.0f,
                                               const nlohmann::json& effects = nlohmann::json::array()) {
    auto asset = std::make_shared<SoundAsset>();
    asset->SetName(name);
    asset->ReadFields({{"settings", settings}, {"effects", effects}});
    for (int i = 0; i < clipCount; ++i) asset->InitClip(Tone(name + "Clip" + std::to_string(i), seconds));
    asset->OnLoaded();
    return asset;
  }
  // A mono clip at the mixer's rate whose every sample is `value`, so the mix is easy to read.
  static std::shared_ptr<engine::AudioClip> Tone(const std::string& name, float seconds, float value = 0.5f) {
    const int frames = static_cast<int>(seconds * engine::AudioSystem::kSampleRate);
    return engine::AudioClip::Create(name, std::vector<float>(static_cast<size_t>(frames), value), 1,
                                     engine::AudioSystem::kSampleRate);
  }

  engine::AudioSystem& audio() { return world->System<engine::AudioSystem>(); }
  // The left channel of the last frame's last mixed sample.
  float LastSample() {
    const auto recorded = device->Recorded();
    return recorded.empty() ? 0.0f : recorded[recorded.size() - 2];
  }
  // Mixes one frame and returns its last left sample.
  float StepAndListen() {
    device->Clear();
    Step();
    return LastSample();
  }

  std::filesystem::path root;
  std::string dataDir;
  std::unique_ptr<engine::World> world;
  engine::RecordingAudioDevice* device = nullptr;
  engine::FakeApplication* app = nullptr;
  engine::FakeHaptics* haptics = nullptr;
};

}  // namespace vorn::testing
