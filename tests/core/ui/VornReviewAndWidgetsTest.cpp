// Tests of the review prompt (stars, store and site links by rating and platform) and of the
// small widgets: the show/hide canvas group, the on/off pair and the simple tab bar.
#include <gtest/gtest.h>

#include "core/settings/VornGameSettingsSo.h"
#include "core/ui/VornOnOffUi.h"
#include "core/ui/VornReview.h"
#include "core/ui/VornShowHideCanvasGroup.h"
#include "core/ui/VornTabBar.h"
#include "core/ui/VornUiManagerSettings.h"
#include "core/ui/VornUiWindowReview.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UiObject.h"
#include "tests/core/support/SoundUxTestWorld.h"

namespace vorn {
namespace {

using engine::ui::UiObject;

// Checks where a rating leads and how three small widgets switch state, by calling them directly
// and reading the result back. A rating enters through the review window, VornReview or the UI
// settings, and the links it opens collect in the fake application's openedUrls. Platform,
// identifier and the two settings assets in Resources steer the choice, and cases change them in
// place before rating. The widget cases compare sprites, alpha and active flags on live objects.
std::shared_ptr<engine::ui::Sprite> Sprite(uint8_t shade) {
  return engine::ui::Sprite::Create(engine::Texture2D::FromImage({1, 1, {shade, shade, shade, 255}}), {0, 0, 1, 1});
}

class VornReviewTest : public testing::SoundUxTestWorld {
 protected:
  VornReviewTest() {
    auto settings = std::make_shared<VornGameSettingsSo>();
    settings->urlSite = "https://site.example";
    engine::Resources::Add("VornGameSettings", settings);
    uiSettings->iosWriteReviewUrl = "https://apps.apple.com/app/id{0}?action=write-review";
    engine::Resources::Add("VornUiManagerSettings", uiSettings);
    engine::GameObject& window = UiObject::Create("Review");
    // Kept inactive so that the sprites and the five stars are wired before the window's hooks
    // run.
    window.SetActive(false);
    review = &window.AddComponent<VornUiWindowReview>();
    review->starEnabled = lit;
    review->starDisable = unlit;
    for (int i = 0; i < 5; ++i) {
      engine::GameObject& star = UiObject::Create("Star", &window.transform());
      review->stars.emplace_back(&star.AddComponent<engine::ui::Image>());
    }
  }
  // Compares sprite pointers, so a star counts as lit when it holds this very instance, not merely
  // one that looks the same.
  int LitStars() const {
    int count = 0;
    for (const auto& star : review->stars) count += star->sprite() == lit ? 1 : 0;
    return count;
  }

  // These initialisers run after the base has built its world and before the constructor body,
  // which already uses uiSettings, lit and unlit.
  std::shared_ptr<VornUiManagerSettings> uiSettings = std::make_shared<VornUiManagerSettings>();
  std::shared_ptr<engine::ui::Sprite> lit = Sprite(250);
  std::shared_ptr<engine::ui::Sprite> unlit = Sprite(60);
  VornUiWindowReview* review = nullptr;
};

TEST_F(VornReviewTest, OpeningShowsFiveUnlitStarsAndOpensNothing) {
  review->gameObject().SetActive(true);
  EXPECT_EQ(LitStars(), 0);
  // A star with no sprite would also count as not lit, so this checks that opening assigned the
  // unlit one.
  EXPECT_EQ(review->stars.front()->sprite(), unlit);
  EXPECT_TRUE(app->openedUrls.empty());
}

TEST_F(VornReviewTest, EachRatingLightsItsStarsAndOpensItsLink) {
  app->platform = engine::RuntimePlatform::Android;
  app->identifier = "org.example.rail";
  // Ratings 1 to 3 lead to the site, 4 and 5 to the store page built from the identifier. Outside
  // 1 to 5 no link opens, though 6 still lights the five stars there are.
  const struct {
    int rating;
    int lit;
    const char* url;
  } cases[] = {{1, 1, "https://site.example"},
               {2, 2, "https://site.example"},
               {3, 3, "https://site.example"},
               {4, 4, "market://details?id=org.example.rail"},
               {5, 5, "market://details?id=org.example.rail"},
               {0, 0, nullptr},
               {6, 5, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rating);
    app->openedUrls.clear();
    review->ShowEnabledStar(c.rating);
    EXPECT_EQ(LitStars(), c.lit);
    if (c.url == nullptr)
      EXPECT_TRUE(app->openedUrls.empty());
    else
      EXPECT_EQ(app->openedUrls, std::vector<std::string>{c.url});
  }
}

TEST_F(VornReviewTest, AnEmptySiteAndPlatformsWithoutAStoreOpenNothing) {
  // Rating 2 would go to the site, so clearing the address on the shared asset leaves it nothing
  // to open.
  engine::Resources::Load<VornGameSettingsSo>("VornGameSettings")->urlSite.clear();
  VornReview::ResultRating(2);
  app->platform = engine::RuntimePlatform::LinuxPlayer;
  VornReview::ResultRating(5);
  app->platform = engine::RuntimePlatform::IPhonePlayer;  // no application id is configured
  VornReview::ResultRating(4);
  EXPECT_TRUE(app->openedUrls.empty());
  // The form works once an id is given, so the missing id is what kept rating 4 on iOS from
  // opening.
  EXPECT_EQ(VornReview::IosReviewUrl("123"), "https://apps.apple.com/app/id123?action=write-review");
}

TEST_F(VornReviewTest, TheIosReviewAddressComesFromTheUiSettings) {
  // Both {0} marks in one form are replaced. An empty id gives an empty address when the form has
  // a mark, but a form without one is returned unchanged; an empty form stays empty.
  const struct {
    const char* form;
    const char* appleId;
    const char* url;
  } cases[] = {
      {"https://apps.apple.com/app/id{0}?action=write-review", "123",
       "https://apps.apple.com/app/id123?action=write-review"},
      {"itms-apps://store.example/id{0}?again={0}", "7", "itms-apps://store.example/id7?again=7"},
      {"https://apps.apple.com/app/id{0}?action=write-review", "", ""},
      {"https://store.example/review-us", "", "https://store.example/review-us"},
      {"", "123", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    uiSettings->iosWriteReviewUrl = c.form;
    EXPECT_EQ(VornReview::IosReviewUrl(c.appleId), c.url);
  }
  // The shipped application id is empty, so only an address without the id mark opens.
  app->platform = engine::RuntimePlatform::IPhonePlayer;
  uiSettings->iosWriteReviewUrl = "https://store.example/review-us";
  VornReview::ResultRating(5);
  EXPECT_EQ(app->openedUrls, std::vector<std::string>{"https://store.example/review-us"});
}

TEST_F(VornReviewTest, TheUiSettingsRateThroughTheReviewPrompt) {
  app->platform = engine::RuntimePlatform::Android;
  app->identifier = "org.example.rail";
  // ResultReview follows the same split: 4 opens the store, 2 the site, and 0 and 7 lie outside
  // the range.
  const struct {
    int result;
    const char* url;
  } cases[] = {{4, "market://details?id=org.example.rail"}, {2, "https://site.example"}, {0, nullptr}, {7, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    app->openedUrls.clear();
    uiSettings->ResultReview(c.result);
    if (c.url == nullptr)
      EXPECT_TRUE(app->openedUrls.empty());
    else
      EXPECT_EQ(app->openedUrls, std::vector<std::string>{c.url});
  }
}

class VornWidgetsTest : public testing::SoundUxTestWorld {};

TEST_F(VornWidgetsTest, ACanvasGroupStartsHiddenAndReportsOnlyRealUnforcedChanges) {
  engine::GameObject& panel = UiObject::Create("Panel");
  panel.SetActive(false);
  auto& group = panel.AddComponent<engine::ui::CanvasGroup>();
  // A visible start value, so the zero read after activation must have been written by the widget.
  group.SetAlpha(0.7f);
  auto& showHide = panel.AddComponent<VornShowHideCanvasGroup>();
  panel.SetActive(true);
  EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
  EXPECT_FALSE(group.interactable());
  EXPECT_FALSE(group.blocksRaycasts());

  // The number reports a change: 250 for the first Show, 0 for the repeat. Hide likewise returns
  // hideSpeed, set to 90 just before, then 0 once hidden.
  EXPECT_EQ(showHide.Show(false), 250);
  EXPECT_EQ(showHide.Show(false), 0);
  EXPECT_EQ(showHide.Show(true), 0);
  EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
  EXPECT_TRUE(group.blocksRaycasts());
  showHide.hideSpeed = 90;
  EXPECT_EQ(showHide.Hide(false), 90);
  EXPECT_EQ(showHide.Hide(true), 0);
  EXPECT_FALSE(showHide.Shown());
  EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
}

TEST_F(VornWidgetsTest, OnOffShowsExactlyOneOfThePair) {
  auto& pair = engine::GameObject::Create("Pair").AddComponent<VornOnOffUi>();
  engine::GameObject& on = engine::GameObject::Create("On");
  engine::GameObject& off = engine::GameObject::Create("Off");
  pair.on = engine::Ref<engine::GameObject>(&on);
  pair.off = engine::Ref<engine::GameObject>(&off);
  pair.OnOff(false);
  EXPECT_FALSE(on.ActiveSelf());
  EXPECT_TRUE(off.ActiveSelf());
  pair.OnOff(true);
  EXPECT_TRUE(on.ActiveSelf());
  EXPECT_FALSE(off.ActiveSelf());
}

TEST_F(VornWidgetsTest, TheTabBarOpensOneTabClosesAllOutsideAndSharedContentFollowsTheLaterTab) {
  VornTabBar bar;
  bar.enabledTab = Sprite(255);
  bar.disableTab = Sprite(10);
  std::vector<engine::GameObject*> contents;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& button = UiObject::Create("Button");
    contents.push_back(&engine::GameObject::Create("Content"));
    bar.tabs.push_back({engine::Ref<engine::ui::Image>(&button.AddComponent<engine::ui::Image>()),
                        engine::Ref<engine::Transform>(&contents.back()->transform())});
  }
  bar.OpenTab(1);
  // Opening the open tab again must leave it open, not toggle it shut.
  bar.OpenTab(1);
  EXPECT_EQ(bar.tabs[1].button->sprite(), bar.enabledTab);
  EXPECT_EQ(bar.tabs[0].button->sprite(), bar.disableTab);
  EXPECT_TRUE(contents[1]->ActiveSelf());
  EXPECT_FALSE(contents[2]->ActiveSelf());

  // An index outside the tabs matches none, so each tab gets the disabled sprite and its content
  // is switched off.
  bar.OpenTab(-1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bar.tabs[i].button->sprite(), bar.disableTab);
    EXPECT_FALSE(contents[i]->ActiveSelf());
  }

  bar.tabs[2].activationObject = bar.tabs[0].activationObject;  // tabs 0 and 2 share one object
  // The expected states fit a pass over the tabs in index order. Opening 0 switches the shared
  // object on at tab 0 and off again at tab 2; opening 2 ends with it on.
  bar.OpenTab(0);
  EXPECT_FALSE(contents[0]->ActiveSelf());
  bar.OpenTab(2);
  EXPECT_TRUE(contents[0]->ActiveSelf());
}

}  // namespace
}  // namespace vorn
