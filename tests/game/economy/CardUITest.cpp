// Tests of the card view and the card list: texts and marker for price, money and maximum, the
// purchase (money, level, haptics, one grouped save) and its refusals, the listeners' lifetime
// over disable and enable, and the list's views and purchase particle over disable and enable.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Templates.h"
#include "engine/services/Haptics.h"
#include "engine/services/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "game/economy/CardUI.h"
#include "game/economy/CardUpgrade.h"
#include "game/economy/DolllarSpawner.h"
#include "game/economy/ListUpgradeUI.h"
#include "game/economy/PlayerData.h"
#include "tests/support/TempPrefs.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using engine::HapticPatterns;

// Buys upgrade cards through their views and checks the wallet, the card, the haptics played and
// the saved prefs after each click. The fixture registers a template that builds a view with named
// children, so the tests can look up the texts and the marker by name. MakeView creates a view
// from it and hands it the card; from then on, changes of card and wallet reach the view through
// listeners while it is enabled. The list fixture adds a spawner and a content object and builds
// the views through the list itself.
const engine::TemplateRef kView("CardUITestView");
const engine::TemplateRef kParticle("CardUITestParticle");

// A card view as the lobby's template builds it: texts, pictures and the marker as children.
engine::GameObject& BuildView(const std::shared_ptr<PlayerData>& wallet) {
  engine::GameObject& root = engine::ui::UiObject::Create("Card");
  auto& view = root.AddComponent<CardUI>();
  view.SetPlayerData(wallet);
  // The names matter, since the fixture's helpers and some tests find these children by them.
  auto child = [&](const char* name) -> engine::GameObject& {
    return engine::ui::UiObject::Create(name, &root.transform());
  };
  view.SetImageBg(&child("Background").AddComponent<engine::ui::Image>());
  view.SetIcon(&child("Icon").AddComponent<engine::ui::Image>());
  view.SetTextLevel(&child("Level").AddComponent<engine::ui::Text>());
  view.SetTextCost(&child("Cost").AddComponent<engine::ui::Text>());
  view.SetNotMoney(&child("NotMoney"));
  return root;
}

class CardUITest : public engine::testing::TestWorld {
 protected:
  CardUITest() : prefs("game-card-ui") {
    // The wallet is read when a view is built and not at registration, so it may be created
    // further down in this constructor. Capturing this ties the template to the fixture's
    // lifetime.
    engine::Templates::Register(kView.Name(), [this]() -> engine::GameObject& { return BuildView(wallet); });
    engine::Templates::Register(kParticle.Name(),
                                []() -> engine::GameObject& { return engine::ui::UiObject::Create("Particle"); });
    auto installed = std::make_unique<engine::DesktopHaptics>();
    // The raw pointer is taken before ownership moves to Services and stays usable while that
    // service is installed.
    haptics = installed.get();
    engine::Services::SetHaptics(std::move(installed));
    wallet = std::make_shared<PlayerData>();
    wallet->SetMoney(200);
    card = MakeCard("CardBuyGun", 100, 50, 3);
  }
  // The world goes first, while the prefs, wallet and card still exist, because a view saves its
  // card's level when it is disabled.
  ~CardUITest() override { world.reset(); }

  // Level 1 costs start and each further level adds step: with 100 and 50, level 2 costs 150. The
  // name must be unique among the cards of a test, as it becomes part of the save key, such as
  // "Card_CardBuyGun".
  static std::shared_ptr<CardUpgrade> MakeCard(const std::string& name, std::int32_t start, std::int32_t step,
                                               std::int32_t max) {
    auto made = std::make_shared<CardUpgrade>();
    made->SetName(name);
    // The fields go in before OnLoaded, so the card finishes loading with its prices and maximum
    // in place.
    made->ReadFields({{"startCost", start}, {"multipleCost", step}, {"maxLevel", max}});
    made->OnLoaded();
    return made;
  }
  // A view made from the template, then shown the card, as the list does it.
  CardUI& MakeView(const std::shared_ptr<CardUpgrade>& shown) {
    auto& view = engine::InstantiateAs<CardUI>(kView);
    view.Init(shown);
    return view;
  }
  // Works only for a child that exists and carries a Text; neither lookup is checked.
  static std::string Child(CardUI& view, const char* name) {
    return view.transform().Find(name)->gameObject().GetComponent<engine::ui::Text>()->text();
  }
  static bool MarkerShown(CardUI& view) { return view.transform().Find("NotMoney")->gameObject().ActiveSelf(); }

  engine::testing::TempPrefs prefs;
  engine::DesktopHaptics* haptics = nullptr;
  std::shared_ptr<PlayerData> wallet;
  std::shared_ptr<CardUpgrade> card;
};

TEST_F(CardUITest, FreshInstallShowsLevelOneAndTheStartPrice) {
  CardUI& view = MakeView(card);
  EXPECT_EQ(Child(view, "Level"), "LVL 1");
  EXPECT_EQ(Child(view, "Cost"), "100 $");
  EXPECT_FALSE(MarkerShown(view));
}

TEST_F(CardUITest, BuyingWithExactlyThePriceLeavesNothingAndRaisesLevelAndPrice) {
  wallet->SetMoney(100);
  CardUI& view = MakeView(card);
  std::vector<CardUI*> clicked;
  // Keeps the views themselves, so the check below shows both that the event came once and that it
  // named this view.
  view.OnClick.AddListener([&](CardUI& v) { clicked.push_back(&v); });
  view.Click();
  EXPECT_EQ(wallet->Money(), 0);
  EXPECT_EQ(card->Level(), 2);
  EXPECT_EQ(Child(view, "Level"), "LVL 2");
  EXPECT_EQ(Child(view, "Cost"), "150 $");
  EXPECT_TRUE(MarkerShown(view)) << "0 money cannot pay 150";
  EXPECT_EQ(clicked, std::vector<CardUI*>{&view});
  EXPECT_EQ(haptics->Recent(), std::vector<HapticPatterns>{HapticPatterns::LightImpact});
  // The default of -1 tells a saved 0 apart from a key that was never written.
  EXPECT_EQ(engine::Prefs::GetInt("JV_Money", -1), 0) << "the purchase saves the money";
  EXPECT_EQ(engine::Prefs::GetInt("Card_CardBuyGun", -1), 2) << "and the card's level";
}

TEST_F(CardUITest, NegativeSavedLevelIsBoughtAtTheStartPriceAndTakesMoney) {
  // Has to be written before the view is made, since the saved level is taken up by then.
  engine::Prefs::SetInt("Card_CardBuyGun", -5);
  CardUI& view = MakeView(card);
  EXPECT_EQ(Child(view, "Cost"), "100 $");
  view.Click();
  // Counting down from the start price would give 100 + 50 * (-5 - 1) = -200, a purchase that pays
  // the player. The level is treated as 1 instead, so 200 - 100 is left and the card goes to 2.
  EXPECT_EQ(wallet->Money(), 100);
  EXPECT_EQ(card->Level(), 2);
}

TEST_F(CardUITest, LevelTextOfTenDigitsShrinksToItsRectAndAShortOneKeepsItsSize) {
  CardUI& view = MakeView(card);
  auto* text = view.transform().Find("Level")->gameObject().GetComponent<engine::ui::Text>();
  // The size and width are noted before the long text arrives, as the shrinking changes the font
  // size.
  const int designed = text->fontSize();
  const float width = text->rectTransform().rect().width;
  // The maximum is raised first, and the level stays one below it, so the view shows a price and
  // not "MAX LVL".
  card->SetMaxLevel(std::numeric_limits<std::int32_t>::max());
  card->SetLevel(std::numeric_limits<std::int32_t>::max() - 1);
  EXPECT_EQ(text->text(), "LVL 2147483646");
  EXPECT_LE(text->preferredWidth(), width);
  EXPECT_LT(text->fontSize(), designed);
  // 100 + 50 * 2147483645 is far beyond 32 bits, so the price stops at 2147483647; wrapping round
  // could make it small or negative.
  EXPECT_EQ(Child(view, "Cost"), "2.14B $") << "the price saturates";
  EXPECT_TRUE(MarkerShown(view)) << "no wallet pays the largest price";
  // Fitting must begin from the designed size each time, or a text once shrunk would stay small.
  card->SetLevel(3);
  EXPECT_EQ(text->fontSize(), designed);
}

TEST_F(CardUITest, CardAtItsMaximumShowsMaxLevelAndTheMarker) {
  engine::Prefs::SetInt("Card_CardBuyGun", 3);
  CardUI& view = MakeView(card);
  EXPECT_EQ(Child(view, "Cost"), "MAX LVL");
  EXPECT_TRUE(MarkerShown(view));
  // The wallet's change refreshes the marker, and 1200 would pay any price of this card, yet the
  // maximum has to win.
  wallet->AddMoney(1000);
  EXPECT_EQ(Child(view, "Cost"), "MAX LVL") << "money does not bring the price back";
  EXPECT_TRUE(MarkerShown(view));
}

// Purchases that must take neither money nor level and save nothing.
struct Refusal {
  std::string name;
  std::int32_t money;
  std::int32_t level;
  bool fulfillable;
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class CardRefusalTest : public CardUITest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CardRefusalTest, RefusedPurchaseOnlyPlaysTheFailureHaptic) {
  const Refusal& r = GetParam();
  wallet->SetMoney(r.money);
  engine::Prefs::SetInt("Card_CardBuyGun", r.level);
  // The check is kept by the card and asked at the click. It refers to the test's parameter, which
  // outlives the card.
  card->SetPurchaseCheck([&] { return r.fulfillable; });
  CardUI& view = MakeView(card);
  int clicks = 0;
  view.OnClick.AddListener([&](CardUI&) { ++clicks; });
  int upgrades = 0;
  card->OnUpgrade += [&] { ++upgrades; };
  view.Click();
  EXPECT_EQ(wallet->Money(), r.money);
  EXPECT_EQ(card->Level(), r.level);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(upgrades, 0);
  // Exactly one haptic is expected, so a success played before the refusal would fail too.
  EXPECT_EQ(haptics->Recent(), std::vector<HapticPatterns>{HapticPatterns::Failure});
  // Only the money key can prove that nothing was saved, because the test wrote the card's key
  // itself.
  EXPECT_FALSE(engine::Prefs::HasKey("JV_Money"));
}

// Level 1 costs 100, so 99 is one short. The other two cases have far more than enough money,
// which leaves the maximum or the purchase check as the only reason to refuse.
INSTANTIATE_TEST_SUITE_P(Refusals, CardRefusalTest,
                         ::testing::Values(Refusal{"OneShortOfThePrice", 99, 1, true},
                                           Refusal{"AtTheMaximumLevel", 5000, 3, true},
                                           Refusal{"NothingToBuildForIt", 5000, 1, false}),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST_F(CardUITest, PurchaseSavesWhatItBuiltInTheSameGroup) {
  CardUI& view = MakeView(card);
  // What the upgrade manager does on a purchase: save the train it built.
  card->OnUpgrade += [] { engine::Prefs::SetInt("JV_LevelTrain", 1); };
  // Pays 100 of the 200, so 100 is the saved money that the failing purchase below must leave as
  // it is.
  view.Click();
  EXPECT_EQ(engine::Prefs::GetInt("JV_LevelTrain", 0), 1);

  // When building fails half-way, none of the purchase's saves stands.
  auto other = MakeCard("CardBuyRailCar", 10, 10, 5);
  CardUI& failing = MakeView(other);
  // The pref is written before the throw, so the test fails unless that write is undone together
  // with the purchase's own saves.
  other->OnUpgrade += [] {
    engine::Prefs::SetInt("JV_LevelTrain", 2);
    throw std::runtime_error("no car template");
  };
  // The error has to leave Click as well, after the group has been dropped, and not be swallowed
  // there.
  EXPECT_THROW(failing.Click(), std::runtime_error);
  EXPECT_EQ(engine::Prefs::GetInt("JV_LevelTrain", 0), 1);
  // A save that slipped through would show 100 - 10 = 90.
  EXPECT_EQ(engine::Prefs::GetInt("JV_Money", 0), 100) << "the money of the failed purchase stays unsaved";
  EXPECT_FALSE(engine::Prefs::HasKey("Card_CardBuyRailCar"));
}

TEST_F(CardUITest, RaisedMaximumBringsThePriceTextBack) {
  // A fresh card is at level 1, so a maximum of 1 already counts as reached.
  card->SetMaxLevel(1);
  CardUI& view = MakeView(card);
  ASSERT_EQ(Child(view, "Cost"), "MAX LVL");
  // Only the card is touched; the view must hear of the new maximum and drop both the text and the
  // marker, since 200 covers the price of 100.
  card->SetMaxLevel(4);
  EXPECT_EQ(Child(view, "Cost"), "100 $");
  EXPECT_FALSE(MarkerShown(view));
}

TEST_F(CardUITest, WalletChangeBelowTheMaximumChangesOnlyTheMarker) {
  CardUI& view = MakeView(card);
  // The planted text would be replaced if the wallet's listener wrote the price again.
  view.transform().Find("Cost")->gameObject().GetComponent<engine::ui::Text>()->SetText("untouched");
  wallet->SetMoney(99);
  EXPECT_TRUE(MarkerShown(view));
  wallet->SetMoney(100);
  EXPECT_FALSE(MarkerShown(view));
  EXPECT_EQ(Child(view, "Cost"), "untouched");
}

TEST_F(CardUITest, ViewEnabledAgainReplaysItsTextsAndSavesOnlyWhenDisabled) {
  CardUI& view = MakeView(card);
  view.gameObject().SetActive(false);
  EXPECT_EQ(engine::Prefs::GetInt("Card_CardBuyGun", 0), 1) << "disabling saves the level";
  // Changes the card behind the disabled view, which must catch up only when it is enabled.
  card->SetLevel(2);
  EXPECT_EQ(Child(view, "Level"), "LVL 1") << "a disabled view does not follow its card";
  view.gameObject().SetActive(true);
  EXPECT_EQ(Child(view, "Level"), "LVL 2");
  EXPECT_EQ(Child(view, "Cost"), "150 $");
  // The card is at 2 by now, so a save on enabling would show here as 2.
  EXPECT_EQ(engine::Prefs::GetInt("Card_CardBuyGun", 0), 1) << "enabling saves nothing";
  view.gameObject().SetActive(false);
  // Raises the card to 3 after the disable has saved 2. The pref staying at 2 shows that Upgrade
  // alone does not save.
  card->Upgrade();
  EXPECT_EQ(Child(view, "Level"), "LVL 2") << "its listeners left with the disable";
  EXPECT_EQ(engine::Prefs::GetInt("Card_CardBuyGun", 0), 2);
}

class ListUpgradeUITest : public CardUITest {
 protected:
  ListUpgradeUI& MakeList(std::vector<std::shared_ptr<CardUpgrade>> cards) {
    engine::GameObject& effects = engine::ui::UiObject::Create("Effects");
    // Both objects are kept inactive while their components are set up, so that nothing starts
    // before its template, content and other parts are there. The spawner is finished first
    // because the list is given a pointer to it.
    effects.SetActive(false);
    spawner = &effects.AddComponent<DolllarSpawner>();
    spawner->SetParticlePrafab(kParticle);
    spawner->SetEnabledDollar(false);
    spawner->SetEnabledParticle(false);
    effects.SetActive(true);
    engine::GameObject& root = engine::ui::UiObject::Create("Cards");
    content = &engine::ui::UiObject::Create("Content", &root.transform());
    root.SetActive(false);
    auto& list = root.AddComponent<ListUpgradeUI>();
    list.SetCards(std::move(cards));
    list.SetPrefabCard(kView);
    list.SetContent(&content->transform());
    list.SetDolllarSpawner(spawner);
    root.SetActive(true);
    return list;
  }
  // Counts only active objects, as the pool also keeps the hidden ones for reuse.
  [[nodiscard]] int ParticlesShown() const {
    int shown = 0;
    for (const auto& particle : spawner->ParticlePool()->Objects()) shown += particle->ActiveSelf() ? 1 : 0;
    return shown;
  }
  // Clears the count between purchases, so the next one shows only what that purchase added.
  void HideParticles() {
    for (const auto& particle : spawner->ParticlePool()->Objects()) particle->SetActive(false);
  }

  // Both pointers are filled by MakeList and belong to the world, so they are null until a test
  // has made its list.
  DolllarSpawner* spawner = nullptr;
  engine::GameObject* content = nullptr;
};

TEST_F(ListUpgradeUITest, OneViewPerCardUnderTheContentInListOrder) {
  auto rail = MakeCard("CardBuyRailCar", 150, 100, 5);
  ListUpgradeUI& list = MakeList({card, rail});
  ASSERT_EQ(list.CardUis().size(), 2u);
  // Compares pointers: each view must show the caller's own card object and not a copy, or
  // purchases would not reach it.
  EXPECT_EQ(list.CardUis()[0]->Card(), card);
  EXPECT_EQ(list.CardUis()[1]->Card(), rail);
  EXPECT_EQ(list.CardUis()[1]->transform().Parent(), &content->transform());
  EXPECT_EQ(Child(*list.CardUis()[1], "Cost"), "150 $");
  EXPECT_THROW(list.CreateCard(nullptr), std::invalid_argument);
}

TEST_F(ListUpgradeUITest, PurchaseShowsOneParticleAtTheCardAlsoAfterTheListWasShownAgain) {
  // Covers both the first purchase at 100 and the second at 150.
  wallet->SetMoney(10'000);
  ListUpgradeUI& list = MakeList({card});
  CardUI& view = *list.CardUis()[0];
  view.Click();
  EXPECT_EQ(ParticlesShown(), 1);
  HideParticles();

  // Turning the list off and on must neither lose its listeners, which would give 0 particles, nor
  // add them a second time, which would give 2.
  list.gameObject().SetActive(false);
  list.gameObject().SetActive(true);
  view.Click();
  EXPECT_EQ(ParticlesShown(), 1) << "the listeners come back with the list, once each";

  HideParticles();
  list.SetEnabled(false);
  view.Click();
  EXPECT_EQ(ParticlesShown(), 0) << "a disabled list plays nothing";
}

}  // namespace
}  // namespace game
