// Tests of the fade effect: the source's volume follows the curve over the play position,
// cut to 0..the asset's volume; a looping sound stops following at 90 % of its first pass and
// follows again after the next Play; copies of an asset get their own effect objects.
#include <gtest/gtest.h>

#include "core/sound/Fade.h"
#include "core/sound/SoundManager.h"
#include "engine/math/MathJson.h"
#include "tests/core/support/SoundUxTestWorld.h"

namespace vorn {
namespace {

using nlohmann::json;

class FadeTest : public testing::SoundUxTestWorld {
 protected:
  FadeTest() {
    WriteTestMixer();
    SoundManager::Initialize();
    manager = SoundManager::Instance();
  }
  std::shared_ptr<SoundAsset> Faded(const engine::AnimationCurve& curve, float volume, bool loop, float seconds) {
    json curveJson = curve;
    auto asset = MakeAsset("Faded",
                           {{"assetType", 0},
                            {"audioMixer", {{"mixer", "TestMixer"}, {"group", "Music"}}},
                            {"volume", volume},
                            {"isLoop", loop}},
                           1, seconds, json::array({{{"type", "Fade"}, {"fade", curveJson}}}));
    manager->AddAssets(asset);
    return asset;
  }
  static const Fade& FadeOf(const SoundAsset& asset) { return dynamic_cast<const Fade&>(*asset.Effects().at(0)); }

  SoundManager* manager = nullptr;
};

TEST_F(FadeTest, VolumeFollowsTheCurveWithinZeroAndTheAssetVolume) {
  // Rises from 0 to 2 over the clip: the second half is cut at the asset's volume 0.8.
  auto asset = Faded(engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f), 0.8f, false, 1.0f);
  asset->Play();
  Step(12);  // 0.2 s into the clip
  const float t = FadeOf(*asset).TimeSound();
  EXPECT_NEAR(t, 0.2f, 0.03f);
  EXPECT_NEAR(asset->Source()->Volume(), 2.0f * t, 0.05f);
  Step(30);  // 0.7 s: the curve is above 0.8
  EXPECT_FLOAT_EQ(asset->Source()->Volume(), 0.8f);

  auto below = Faded(engine::AnimationCurve::Constant(0.0f, 1.0f, -1.0f), 1.0f, false, 1.0f);
  below->Play();
  Step(3);
  EXPECT_FLOAT_EQ(below->Source()->Volume(), 0.0f);
}

TEST_F(FadeTest, ALoopStopsFollowingAtNinetyPercentUntilTheNextPlay) {
  auto asset = Faded(engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, true, 0.5f);
  asset->Play();
  const Fade& fade = FadeOf(*asset);
  while (!fade.IsCompletedEffect && world->Clock().frameCount < 120) Step();
  ASSERT_TRUE(fade.IsCompletedEffect);
  const float frozen = asset->Source()->Volume();
  EXPECT_GT(frozen, 0.85f);
  Step(6);  // wrapped into the second pass: the curve would give a low value now
  EXPECT_LT(fade.TimeSound(), 0.5f);
  EXPECT_FLOAT_EQ(asset->Source()->Volume(), frozen);
  asset->Play();
  EXPECT_FALSE(fade.IsCompletedEffect);
  Step(2);
  EXPECT_LT(asset->Source()->Volume(), 0.3f);
}

TEST_F(FadeTest, ASoloCopyFadesOnItsOwnSource) {
  auto asset = Faded(engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, false, 1.0f);
  auto copy = asset->GetSoloSource();
  ASSERT_NE(&FadeOf(*copy), &FadeOf(*asset));
  copy->Play();
  Step(30);
  EXPECT_NEAR(copy->Source()->Volume(), 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(asset->Source()->Volume(), 1.0f);  // never played: untouched
}

TEST_F(FadeTest, AnUnknownEffectTypeIsRejectedByName) {
  auto asset = std::make_shared<SoundAsset>();
  try {
    asset->ReadFields({{"effects", json::array({{{"type", "Echo"}}})}});
    FAIL() << "expected an error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Echo"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace vorn
