// Tests of the demo ad network: fill after its delay, event order of a show headless and
// windowed, and failures when nothing is ready.
#include <gtest/gtest.h>

#include "engine/services/AdNetwork.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

class AdNetworkTest : public testing::TestWorld {
 protected:
  std::vector<std::string> events;

  void Listen(IAdNetwork& ads) {
    ads.InterstitialReady.Add([this] { events.push_back("ready"); });
    ads.LoadFailed.Add([this](const AdError& e) { events.push_back("loadFailed:" + std::to_string(e.code)); });
    ads.Opened.Add([this] { events.push_back("opened"); });
    ads.ShowSucceeded.Add([this] { events.push_back("succeeded"); });
    ads.ShowFailed.Add([this](const AdError&) { events.push_back("showFailed"); });
    ads.Closed.Add([this] { events.push_back("closed"); });
    ads.Clicked.Add([this] { events.push_back("clicked"); });
  }
};

TEST_F(AdNetworkTest, HeadlessShowRaisesOpenedSucceededClosedAtOnce) {
  DemoAdNetwork ads;
  Listen(ads);
  ads.LoadInterstitial();
  EXPECT_EQ(events, (std::vector<std::string>{"loadFailed:1"})) << "loading before Init fails";
  events.clear();

  ads.Init("demo00001");
  ads.SetPluginVersion("7.2.1-ri");
  ads.LoadInterstitial();
  ads.LoadInterstitial();  // a second load while one runs changes nothing
  Step(29);                // 29/60 s: still under the 0.5 s fill delay
  EXPECT_FALSE(ads.IsInterstitialReady());
  Step(2);
  EXPECT_TRUE(ads.IsInterstitialReady());
  EXPECT_EQ(events, (std::vector<std::string>{"ready"}));

  events.clear();
  ads.ShowInterstitial();
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "succeeded", "closed"}));
  EXPECT_FALSE(ads.IsInterstitialReady());
  EXPECT_FALSE(ads.IsShowingCard());

  events.clear();
  ads.ShowInterstitial();
  EXPECT_EQ(events, (std::vector<std::string>{"showFailed"}));
}

TEST_F(AdNetworkTest, WindowedCardStaysUpUntilItsTimeThenCloses) {
  DemoAdNetwork ads(DemoAdOptions{.fillDelayMs = 100, .windowed = true, .cardSeconds = 1});
  Listen(ads);
  ads.Init("k");
  ads.LoadInterstitial();
  Step(10);
  ads.ShowInterstitial();
  EXPECT_TRUE(ads.IsShowingCard());
  EXPECT_FALSE(ads.CardText().empty());
  ads.ShowInterstitial();  // a second show while the card is up
  Step(59);
  EXPECT_TRUE(ads.IsShowingCard());
  Step(2);
  EXPECT_FALSE(ads.IsShowingCard());
  EXPECT_EQ(events, (std::vector<std::string>{"ready", "opened", "succeeded", "showFailed", "closed"}));
}

// The player closes the card by a click or the back key; the card's timer then closes nothing,
// not even the next card shown before the first one's time would have been up.
struct PlayerClose {
  const char* name;
  void (DemoAdNetwork::*close)();
  std::vector<std::string> events;
};

class AdCardPlayerCloseTest : public AdNetworkTest, public ::testing::WithParamInterface<PlayerClose> {};

TEST_P(AdCardPlayerCloseTest, ClosesOnceAndTheTimerLeavesTheNextCardUp) {
  DemoAdNetwork ads(DemoAdOptions{.fillDelayMs = 100, .windowed = true, .cardSeconds = 1});
  Listen(ads);
  ads.Init("k");
  ads.LoadInterstitial();
  Step(10);
  ads.ShowInterstitial();
  events.clear();

  (ads.*GetParam().close)();
  EXPECT_FALSE(ads.IsShowingCard());
  EXPECT_EQ(events, GetParam().events);
  ads.CloseCard();  // nothing is up any more
  ads.ClickCard();
  EXPECT_EQ(events, GetParam().events);

  events.clear();
  ads.LoadInterstitial();
  Step(10);
  ads.ShowInterstitial();
  Step(55);  // past the first card's time, short of the second's
  EXPECT_TRUE(ads.IsShowingCard());
  EXPECT_EQ(events, (std::vector<std::string>{"ready", "opened", "succeeded"}));
  Step(10);
  EXPECT_FALSE(ads.IsShowingCard());
  EXPECT_EQ(events.back(), "closed");
}

INSTANTIATE_TEST_SUITE_P(Close, AdCardPlayerCloseTest,
                         ::testing::Values(PlayerClose{"Click", &DemoAdNetwork::ClickCard, {"clicked", "closed"}},
                                           PlayerClose{"BackKey", &DemoAdNetwork::CloseCard, {"closed"}}),
                         [](const ::testing::TestParamInfo<PlayerClose>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
