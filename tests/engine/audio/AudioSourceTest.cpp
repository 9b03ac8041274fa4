// Tests of sources and the software mixer: one-shots layered against restarts and stops,
// ending voices, pause, pitch, mixer-group gains and spatial attenuation in the mixed output.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// A constant ("DC") mono clip makes every output sample equal to the voice's gain × level.
std::shared_ptr<AudioClip> Constant(float level, float seconds, int rate = 48000) {
  // The clip holds seconds × rate samples in one channel: 0.05 s at 48000 gives 2400.
  return AudioClip::Create("dc", std::vector<float>(static_cast<size_t>(seconds * rate), level), 1, rate);
}

class AudioSourceTest : public testing::TestWorld {
 protected:
  AudioSystem& audio() { return world->System<AudioSystem>(); }

  AudioSource& MakeSource(const std::string& name = "speaker") {
    auto& source = GameObject::Create(name).AddComponent<AudioSource>();
    // With automatic play off, voices begin only where a test starts them, which keeps the voice
    // counts exact.
    source.SetPlayOnAwake(false);
    return source;
  }

  // A pushing recorder; the returned reference stays valid while the system owns it.
  RecordingAudioDevice& Record() {
    auto device = std::make_unique<RecordingAudioDevice>();
    // The reference is taken before the move, as the unique_ptr is empty afterwards. The system
    // owns the recorder from then on, and setting another device ends the reference's validity.
    RecordingAudioDevice& ref = *device;
    audio().SetDevice(std::move(device));
    return ref;
  }
};

TEST_F(AudioSourceTest, PlayRestartsTheMainVoiceButKeepsOneShots) {
  AudioSource& source = MakeSource();
  source.SetClip(Constant(0.1f, 2.0f));
  source.Play();
  source.PlayOneShot(Constant(0.1f, 1.0f));
  Step(30);  // half a second
  EXPECT_NEAR(source.Time(), 0.5f, 1e-3f);

  source.Play();
  EXPECT_EQ(source.Time(), 0.0f);
  EXPECT_EQ(audio().VoiceCount(), 2u) << "the one-shot must survive the restart";
  EXPECT_TRUE(source.IsPlaying());

  Step(36);  // the one-shot (1 s) ends 0.1 s into this stretch; the main voice goes on
  EXPECT_EQ(audio().VoiceCount(), 1u);
  EXPECT_NEAR(source.Time(), 0.6f, 1e-3f);

  // The earlier one-shot has ended, so a new one is started to give Stop() both kinds of voice to
  // end.
  source.PlayOneShot(Constant(0.1f, 1.0f));
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(audio().VoiceCount(), 0u) << "Stop ends the main voice and every one-shot";
}

TEST_F(AudioSourceTest, OneShotsLayerAndAreRemovedWhenTheyEnd) {
  AudioSource& source = MakeSource();
  // The recorder is in place before the first step, so sample 0 of the recording is the first
  // sample of both one-shots.
  RecordingAudioDevice& device = Record();
  source.PlayOneShot(Constant(0.2f, 0.05f));
  source.PlayOneShot(Constant(0.2f, 0.05f), 0.5f);
  EXPECT_TRUE(source.IsPlaying());
  Step();
  // Both layers sound together: 0.2 + 0.2 × 0.5.
  EXPECT_NEAR(device.Recorded().at(0), 0.3f, 1e-6f);
  Step(3);  // 0.05 s = 2400 frames = 3 frames of the game
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(audio().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, NonLoopingMainVoiceEndsAndLoopingOneWraps) {
  AudioSource& once = MakeSource("once");
  once.SetClip(Constant(0.1f, 0.25f));
  once.Play();
  AudioSource& looped = MakeSource("looped");
  looped.SetClip(Constant(0.1f, 0.25f));
  looped.SetLoop(true);
  looped.Play();
  // 20 frames are 0.333 s, longer than the 0.25 s clips. The plain voice has ended and reports
  // time 0, while the looping one has wrapped and stands at about 0.083 s.
  Step(20);  // a third of a second
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_EQ(once.Time(), 0.0f);
  EXPECT_TRUE(looped.IsPlaying());
  EXPECT_NEAR(looped.Time(), 1.0f / 3.0f - 0.25f, 1e-3f);
}

TEST_F(AudioSourceTest, PauseHoldsEveryVoiceAndPitchScalesProgress) {
  AudioSource& source = MakeSource();
  // At double pitch the clip advances 1 s in 30 frames. Its 5 s length keeps the end of the clip
  // out of reach, so an unchanged time during the pause can only come from the pause.
  source.SetClip(Constant(0.1f, 5.0f));
  source.SetPitch(2.0f);
  source.Play();
  Step(30);
  EXPECT_NEAR(source.Time(), 1.0f, 1e-3f);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  Step(30);
  EXPECT_NEAR(source.Time(), 1.0f, 1e-3f);
  source.UnPause();
  Step(30);
  EXPECT_NEAR(source.Time(), 2.0f, 1e-3f);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
  auto& go = GameObject::Create("auto");
  // The object is made inactive first so that the clip can be set before the source is enabled.
  // Automatic play happens at that moment and would otherwise find no clip.
  go.SetActive(false);
  auto& source = go.AddComponent<AudioSource>();
  source.SetClip(Constant(0.1f, 1.0f));
  EXPECT_FALSE(source.IsPlaying());
  go.SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
  source.SetEnabled(false);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(audio().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, MixerParametersDriveGroupGainsUpTheTree) {
  auto mixer = AudioMixer::CreateDefault();
  AudioSource& source = MakeSource();
  source.SetOutputAudioMixerGroup(mixer->FindGroup("Music"));
  source.SetClip(Constant(0.5f, 10.0f));
  source.SetLoop(true);
  RecordingAudioDevice& device = Record();
  source.Play();

  struct Case {
    float master;
    float music;
    float expected;
  };
  // Levels add up from Music to Master before they become a gain: -6 and -6 give -12 dB, so 0.5
  // becomes about 0.126. Silence at either level silences the source. The +6 dB case gives about
  // 0.998, just under the clipping limit, so the gain itself is still visible.
  const Case cases[] = {
      {0, 0, 0.5f},
      {-6, 0, 0.5f * std::pow(10.0f, -6 / 20.0f)},
      {-6, -6, 0.5f * std::pow(10.0f, -12 / 20.0f)},
      {0, -80, 0.0f},
      {-80, 0, 0.0f},
      {6, 0, 0.5f * std::pow(10.0f, 6 / 20.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "master " << c.master << " dB, music " << c.music << " dB");
    ASSERT_TRUE(mixer->SetFloat("VolumeMaster", c.master));
    ASSERT_TRUE(mixer->SetFloat("VolumeMusic", c.music));
    // Emptying the recorder leaves only the output of the coming step, mixed with this case's
    // levels. Without it the front sample would still belong to the first case.
    device.Clear();
    Step();
    auto out = device.Recorded();
    ASSERT_EQ(out.size(), 1600u);  // 800 stereo frames per 1/60 s
    // The first and last samples are both checked, so the new level must hold over the whole
    // block, with no fade from the previous one.
    EXPECT_NEAR(out.front(), c.expected, 1e-5f);
    EXPECT_NEAR(out.back(), c.expected, 1e-5f);
  }
  // Effects feeds the same master but not Music.
  ASSERT_TRUE(mixer->SetFloat("VolumeMusic", -80));
  // The last case left Master at +6 dB. Effects should show just that gain, although Music has
  // been silenced beside it.
  EXPECT_FLOAT_EQ(mixer->FindGroup("Effects")->EffectiveGain(), DbToLinear(6));
}

TEST_F(AudioSourceTest, OutputIsClippedToUnitRange) {
  AudioSource& source = MakeSource();
  RecordingAudioDevice& device = Record();
  // Three layers of 0.6 add up to 1.8, which the mixer has to hold at 1.
  for (int i = 0; i < 3; ++i) source.PlayOneShot(Constant(0.6f, 1.0f));
  Step();
  auto out = device.Recorded();
  EXPECT_EQ(*std::max_element(out.begin(), out.end()), 1.0f);
}

TEST_F(AudioSourceTest, SpatialBlendAttenuatesByDistanceAndPans) {
  auto& ear = GameObject::Create("ear");
  // The listener stays at the origin, so the length of each source position below is its distance
  // from the ear.
  ear.AddComponent<AudioListener>();
  AudioSource& source = MakeSource();
  source.SetSpatialBlend(1.0f);
  source.SetMinDistance(1);
  source.SetMaxDistance(10);

  struct Case {
    glm::vec3 at;
    float left;
    float right;
  };
  // For a source 2 units to the right, MinDistance / distance is 1 / 2, and all of it goes to the
  // right channel. Sources straight ahead give both channels the full attenuated gain, not half
  // each.
  const Case cases[] = {
      {{0, 0, 0.5f}, 1.0f, 1.0f},  // inside MinDistance: full
      {{0, 0, 4}, 0.25f, 0.25f},   // MinDistance / distance
      {{0, 0, 40}, 0.1f, 0.1f},    // held at MaxDistance
      {{2, 0, 0}, 0.0f, 0.5f},     // hard right: the left channel is silent
      {{-2, 0, 0}, 0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.z);
    source.transform().SetPosition(c.at);
    // The gains are computed directly from the source's settings and position, so no clip, device
    // or step is needed.
    VoiceParams p = audio().ParamsFor(source);
    EXPECT_NEAR(p.gainLeft, c.left, 1e-5f);
    EXPECT_NEAR(p.gainRight, c.right, 1e-5f);
  }
  source.SetSpatialBlend(0.5f);
  source.transform().SetPosition({0, 0, 4});
  // Half blend lies midway between the flat gain of 1 and the attenuated 1 / 4, which gives 0.625.
  EXPECT_NEAR(audio().ParamsFor(source).gainLeft, 0.5f + 0.5f * 0.25f, 1e-5f);
}

TEST_F(AudioSourceTest, PullingDeviceMixesOnItsOwnThreadWhileTheGamePlays) {
  // A pulling device asks for samples by itself through Pull(), so mixing runs beside the game
  // thread and not inside Step().
  auto device = std::make_unique<RecordingAudioDevice>(/*pulls=*/true);
  RecordingAudioDevice& pull = *device;
  audio().SetDevice(std::move(device));
  AudioSource& source = MakeSource();
  // 0.01 s is shorter than a game frame of 1/60 s, so voices keep ending on the card's side while
  // the game thread starts and stops others.
  source.SetClip(Constant(0.25f, 0.01f));
  // Written by the test and read by the card's thread, so it has to be atomic. The thread also
  // uses it by reference and must be joined before it goes out of scope.
  std::atomic<bool> stop{false};
  std::thread card([&] {
    while (!stop) pull.Pull(64);
  });
  for (int i = 0; i < 200; ++i) {
    source.Play();
    source.PlayOneShot(source.Clip());
    Step();
    if (i % 7 == 0) source.Stop();
    // Interleave with the card's thread instead of outrunning it.
    const int seen = pull.BlockCount();
    // The wait ends after 10000 yields even if no new block arrives, so a slow card thread delays
    // the test but cannot hang it.
    for (int spin = 0; spin < 10000 && pull.BlockCount() == seen; ++spin) std::this_thread::yield();
  }
  stop = true;
  // Joining first means nothing is still recording when the output is read, and that the last
  // Pull() below is the only one running.
  card.join();
  auto out = pull.Recorded();
  ASSERT_FALSE(out.empty());
  EXPECT_LE(*std::max_element(out.begin(), out.end()), 1.0f);
  EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.0f);
  source.Stop();
  // Once the source is stopped no voice is left to mix, so the device still receives a block, but
  // every sample in it is zero.
  auto after = pull.Pull(64);
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float v) { return v == 0.0f; }));
}

}  // namespace
}  // namespace engine
