// Tests of the mixer model: exposed parameters in dB, the group tree, path matching and the
// JSON description.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Json.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

class AudioMixerTest : public testing::TestWorld {};

TEST_F(AudioMixerTest, ExposedParametersSetAndGetInDecibels) {
  auto mixer = AudioMixer::CreateDefault();
  float value = 123;
  EXPECT_TRUE(mixer->GetFloat("VolumeMusic", value));
  EXPECT_EQ(value, 0.0f);
  EXPECT_TRUE(mixer->SetFloat("VolumeMusic", -12.5f));
  EXPECT_TRUE(mixer->GetFloat("VolumeMusic", value));
  EXPECT_EQ(value, -12.5f);
  // The exposed parameter and the group hold one value: writing VolumeMusic changes the volume of
  // the Music group itself.
  EXPECT_EQ(mixer->FindGroup("Music")->VolumeDb(), -12.5f);
  EXPECT_TRUE(mixer->SetFloat("VolumeUI", -200));
  EXPECT_TRUE(mixer->GetFloat("VolumeUI", value));
  EXPECT_EQ(value, -80.0f) << "clamped to the silence floor";

  // A failed read must leave the caller's variable alone, so it is set to a value no parameter
  // holds and checked after the lookup of an unknown name.
  value = 7;
  EXPECT_FALSE(mixer->SetFloat("Music", -3)) << "a group name is not an exposed parameter";
  EXPECT_FALSE(mixer->GetFloat("VolumeNothing", value));
  EXPECT_EQ(value, 7.0f);
}

TEST_F(AudioMixerTest, DecibelsToLinearGain) {
  // The plain formula would give 0.0001 at -80 dB; the floor is cut to exact zero so that a muted
  // group is truly silent. Just above it, at -79.9 dB, the formula applies again and gives about
  // 0.000101.
  EXPECT_EQ(DbToLinear(-80), 0.0f);
  EXPECT_EQ(DbToLinear(-100), 0.0f);
  EXPECT_EQ(DbToLinear(0), 1.0f);
  EXPECT_NEAR(DbToLinear(-20), 0.1f, 1e-6f);
  EXPECT_NEAR(DbToLinear(-79.9f), std::pow(10.0f, -79.9f / 20), 1e-9f);
}

TEST_F(AudioMixerTest, FindMatchingGroupsByWholeSegments) {
  AudioMixer mixer("m");
  AudioMixerGroup& music = mixer.AddGroup("Music", mixer.Master());
  mixer.AddGroup("Effects", mixer.Master());
  mixer.AddGroup("Stingers", music);  // added last, listed in tree order under Music

  // Turns the matched groups into their paths, so one comparison covers both which groups match
  // and in what order they come.
  auto paths = [&](std::string_view query) {
    std::vector<std::string> out;
    for (auto* g : mixer.FindMatchingGroups(query)) out.push_back(g->Path());
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(paths(""), (V{"Master", "Master/Music", "Master/Music/Stingers", "Master/Effects"}));
  EXPECT_EQ(paths("Master"), paths(""));
  // A match brings the whole subtree: Stingers is listed because Music is a segment of its path.
  EXPECT_EQ(paths("Music"), (V{"Master/Music", "Master/Music/Stingers"}));
  EXPECT_EQ(paths("Master/Music/Stingers"), (V{"Master/Music/Stingers"}));
  EXPECT_EQ(paths("Mus"), V{}) << "segments match whole";
  // Both names exist in the tree, but Stingers is under Music, so the two segments never follow
  // each other in one path.
  EXPECT_EQ(paths("Effects/Stingers"), V{});
  EXPECT_THROW(mixer.AddGroup("Music", mixer.Master()), std::invalid_argument);
}

TEST_F(AudioMixerTest, FromJsonBuildsTreeAndDefaults) {
  // Music has no volume of its own; its level comes from the exposed value -10. VolumeUI gives no
  // value, which shows that the member may be left out.
  auto mixer = AudioMixer::FromJsonText(R"({
    "name": "Game",
    "master": {"name": "Master", "volume": -3, "children": [
      {"name": "Music", "children": [{"name": "Ambience", "volume": -6}]},
      {"name": "UI"}]},
    "exposed": [{"name": "VolumeMusic", "group": "Music", "value": -10}, {"name": "VolumeUI", "group": "UI"}]
  })",
                                        "mixer.json");
  EXPECT_EQ(mixer->Name(), "Game");
  EXPECT_EQ(mixer->FindGroup("Ambience")->Path(), "Master/Music/Ambience");
  float v = 0;
  ASSERT_TRUE(mixer->GetFloat("VolumeMusic", v));
  EXPECT_EQ(v, -10.0f);
  // Decibels add up along the path: -3 for Master, -10 for Music and -6 for Ambience make -19 dB,
  // a gain of about 0.112.
  EXPECT_NEAR(mixer->FindGroup("Ambience")->EffectiveGain(), std::pow(10.0f, -19 / 20.0f), 1e-6f);
  EXPECT_EQ(mixer->ExposedParameters(), (std::vector<std::string>{"VolumeMusic", "VolumeUI"}));
}

TEST_F(AudioMixerTest, FromJsonRejectsBadDescriptions) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Each text breaks one rule and is otherwise acceptable, so the expected message can only come
  // from the check it is meant for. The messages are fragments, leaving the rest of the wording
  // free to change.
  const Case cases[] = {
      {R"({"name": "m"})", "\"master\" is missing"},
      {R"({"name": "m", "master": {"name": "Master"}, "colour": 1})", "unknown member \"colour\""},
      {R"({"name": "m", "master": {"name": "Master", "children": [{"name": "A"}, {"name": "A"}]}})", "exists already"},
      {R"({"name": "m", "master": {"name": "Master"}, "exposed": [{"name": "V", "group": "Nope"}]})", "no group named"},
      {R"({"name": "m", "master": {"name": "Master"}, "exposed": [{"name": "V", "group": "Master"}, {"name": "V", "group": "Master"}]})",
       "exposed twice"},
      {R"({"name": "m", "master": {"name": "Master", "volume": "loud"}})", "must be a number"},
      {R"({"name": 3, "master": {"name": "Master"}})", "must be a text"},
      {R"({"name": "m", )", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (void)AudioMixer::FromJsonText(c.text, "mixer.json");
      // Reached only when the text was accepted. An exception of another type is not caught below
      // and fails the test as well.
      ADD_FAILURE() << "no error";
    } catch (const JsonError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // The error has to name its source, so that a bad description can be traced to its file.
      EXPECT_NE(std::string(e.what()).find("mixer.json"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine
