// Tests of the sound settings' group switch: off is -80 dB, on restores the configured
// default (not the previous value), one group at a time, and bad kinds are rejected.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/sound/SoundManagerSettings.h"
#include "engine/core/Resources.h"
#include "tests/core/support/SoundUxTestWorld.h"

namespace vorn {
namespace {

// Switches mixer groups through a settings object and reads the result back from the mixer itself.
// The fixture creates the settings over the test mixer with defaults of -6, -3 and -12 dB for
// music, effects and UI, and keeps the mixer those settings work on, so values written directly
// and values set by the switch meet in one place. The last two tests use settings of their own:
// one naming a mixer that does not exist, one loaded from the shipped resources.
class MixerSettingsTest : public testing::SoundUxTestWorld {
 protected:
  MixerSettingsTest() {
    // Has to come first: the settings below refer to the mixer by its resource name.
    WriteTestMixer();
    settings = std::make_shared<SoundManagerSettings>(engine::AssetRef<AudioMixerAsset>("TestMixer"),
                                                      MixerSettings(-6.0f, -3.0f, -12.0f));
    mixer = settings->GlobalMixer();
  }
  float Parameter(const char* name) const {
    // A start value no group uses, so a failed read also fails the caller's comparison. EXPECT is
    // used because ASSERT needs a void function.
    float value = 1234;
    EXPECT_TRUE(mixer->GetFloat(name, value)) << name;
    return value;
  }

  std::shared_ptr<SoundManagerSettings> settings;
  std::shared_ptr<engine::AudioMixer> mixer;
};

// The defaults repeat the numbers given to MixerSettings in the fixture and must change with them.
struct GroupCase {
  SoundAssetType type;
  const char* parameter;
  float defaultDb;
};

TEST_F(MixerSettingsTest, EachKindSwitchesOnlyItsGroupAndOnRestoresTheDefault) {
  for (const GroupCase& c : {GroupCase{SoundAssetType::Music, "VolumeMusic", -6.0f},
                             GroupCase{SoundAssetType::Effects, "VolumeEffects", -3.0f},
                             GroupCase{SoundAssetType::UI, "VolumeUI", -12.0f}}) {
    SCOPED_TRACE(c.parameter);
    // All groups start at 5 dB so that a change to the wrong one shows. In the music round
    // VolumeMusic goes 5, -20, -80, -6 while the other two stay at 5.
    for (const char* name : {"VolumeMusic", "VolumeEffects", "VolumeUI"}) ASSERT_TRUE(mixer->SetFloat(name, 5.0f));
    // A value the group had before switching off is not what switching on brings back.
    ASSERT_TRUE(mixer->SetFloat(c.parameter, -20.0f));
    settings->DisableMixer(c.type);
    EXPECT_FLOAT_EQ(Parameter(c.parameter), -80.0f);
    settings->EnableMixer(c.type);
    EXPECT_FLOAT_EQ(Parameter(c.parameter), c.defaultDb);
    // The names are compared as std::string, since comparing two const char* would compare
    // addresses.
    for (const char* other : {"VolumeMusic", "VolumeEffects", "VolumeUI"})
      if (std::string(other) != c.parameter) {
        EXPECT_FLOAT_EQ(Parameter(other), 5.0f) << other;
      }
  }
}

TEST_F(MixerSettingsTest, AKindOutsideTheEnumerationNamesSoundTypeAndSetsNothing) {
  ASSERT_TRUE(mixer->SetFloat("VolumeMusic", 1.0f));
  // 3 is the first value behind the three kinds. Both calls must refuse it before touching a
  // group: a stray -80 or default value would show in the final checks, where music keeps its 1 dB
  // and the others their initial 0.
  for (auto call : {&SoundManagerSettings::DisableMixer, &SoundManagerSettings::EnableMixer}) {
    try {
      (settings.get()->*call)(static_cast<SoundAssetType>(3));
      FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("soundType"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find('3'), std::string::npos) << e.what();
    }
  }
  EXPECT_FLOAT_EQ(Parameter("VolumeMusic"), 1.0f);
  EXPECT_FLOAT_EQ(Parameter("VolumeEffects"), 0.0f);
  EXPECT_FLOAT_EQ(Parameter("VolumeUI"), 0.0f);
}

TEST_F(MixerSettingsTest, SettingsWithoutAMixerSayWhatToName) {
  // Creating the settings with an unknown mixer name is allowed; the error comes when a group is
  // switched.
  SoundManagerSettings orphan(engine::AssetRef<AudioMixerAsset>("NoSuchMixer"), MixerSettings());
  EXPECT_THROW(orphan.DisableMixer(SoundAssetType::Music), std::logic_error);
}

TEST_F(MixerSettingsTest, ShippedSettingsExposeTheThreeGroupsAtTheirDefaults) {
  CopyShippedSound();
  auto shipped = engine::Resources::Load<SoundManagerSettings>("SoundManagerSettings");
  ASSERT_TRUE(shipped);
  auto shippedMixer = shipped->GlobalMixer();
  ASSERT_TRUE(shippedMixer);
  // The expected levels are read from the shipped settings, so retuning them needs no change here
  // as long as the mixer file agrees. Each level is checked twice, as the exposed parameter and as
  // the group's own volume.
  const struct {
    const char* parameter;
    const char* group;
    float value;
  } expected[] = {{"VolumeMusic", "Music", shipped->Volumes().DefaultVolumeMusic()},
                  {"VolumeEffects", "Effects", shipped->Volumes().DefaultVolumeEffects()},
                  {"VolumeUI", "UI", shipped->Volumes().DefaultVolumeUI()}};
  for (const auto& e : expected) {
    float value = 1234;
    EXPECT_TRUE(shippedMixer->GetFloat(e.parameter, value)) << e.parameter;
    EXPECT_FLOAT_EQ(value, e.value) << e.parameter;
    ASSERT_NE(shippedMixer->FindGroup(e.group), nullptr) << e.group;
    EXPECT_FLOAT_EQ(shippedMixer->FindGroup(e.group)->VolumeDb(), e.value) << e.group;
  }
}

}  // namespace
}  // namespace vorn
