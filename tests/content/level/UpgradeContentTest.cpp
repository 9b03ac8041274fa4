// Tests of the shipped upgrade content: the upgrade manager builds the designer's default train
// with the shipped car and turret templates (points typed and numbered, default turrets, card
// maxima), rebuilds a saved train of bought cars and turrets at their levels, and the card list
// shows the three shipped cards and sells through its buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/level/CardListContent.h"
#include "content/level/LevelWorld.h"
#include "content/level/UpgradeContent.h"
#include "core/sound/SoundRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/services/Haptics.h"
#include "engine/services/Services.h"
#include "engine/spline/Spline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "game/combat/Turret.h"
#include "game/combat/TurretLevel.h"
#include "game/combat/TurretPoint.h"
#include "game/economy/CardUI.h"
#include "game/economy/CardUpgrade.h"
#include "game/economy/ListUpgradeUI.h"
#include "game/economy/PlayerData.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameEvent.h"
#include "game/world/RailCar.h"
#include "game/world/TrainController.h"
#include "tests/support/ShippedTrain.h"
#include "tests/support/TempPrefs.h"
#include "tests/support/TestWorld.h"

namespace {

using game::TurretType;

// Checks that stored progress and shipped templates together give the right train, and that the
// card list sells from the same wallet and stores the new level. The upgrade manager is built,
// tied to a train by Init and only then told to load; cars, points and turrets are read back from
// it as one line of text. Progress passes through Prefs, so a test describes a returning player by
// writing keys before loading and checks saving by reading them again.
class UpgradeContentTest : public engine::testing::TestWorld {
 protected:
  // The prefs member is constructed before the constructor body runs, so it is in place before any
  // content is registered.
  UpgradeContentTest() : prefs("upgrade-content") { engine::testing::RegisterShippedTrainContent(); }
  ~UpgradeContentTest() override {
    // Members are destroyed after this body, so prefs still exists while the world's objects are
    // torn down.
    world.reset();
    game::GameEvent::ResetForTests();
  }

  // Kind of each point and what stands on it: "H:G1" is a hero point holding a gun at level 1.
  static std::string Describe(const game::UpgradeManager& manager) {
    // Each point adds its own letter, then a colon, turret letter and level if it is occupied,
    // then a space. The result therefore ends in a space, and an empty gun point is just "G ".
    std::string out;
    for (const auto& point : manager.Points()) {
      out += point->CurrentType() == TurretType::HumanTurret ? "H" : "G";
      if (const game::Turret* turret = point->CurrentTurret())
        out += std::string(":") + (turret->CurrentType() == TurretType::HumanTurret ? "H" : "G") +
               std::to_string(turret->Level());
      out += ' ';
    }
    return out;
  }

  engine::testing::TempPrefs prefs;
};

TEST_F(UpgradeContentTest, FreshInstallRidesTwoCarsWithTheLeadCarsHeroAndGun) {
  game::TrainController& train = engine::testing::ShippedTrainOnARail();
  game::UpgradeManager& manager = content::BuildUpgradeManager(nullptr);
  manager.Init(train);
  manager.LoadData();
  EXPECT_EQ(train.CountRailCar(), 2);
  // Two points per car: the lead car's hero and gun points hold the default turrets at level 0,
  // while the second car's gun and hero points are empty.
  EXPECT_EQ(Describe(manager), "H:H0 G:G0 G H ");
  auto hero = engine::Resources::Load<game::CardUpgrade>("Cards/CardBuyHero");
  auto gun = engine::Resources::Load<game::CardUpgrade>("Cards/CardBuyGun");
  EXPECT_EQ(hero->MaxLevel(), 6) << "two hero points of three levels, one holding the default hero";
  EXPECT_EQ(gun->MaxLevel(), 6);
  // The turrets stand on the car's roof, each showing only its level's model.
  const game::Turret& turret = *manager.Points()[0]->CurrentTurret();
  EXPECT_EQ(&turret.transform().Parent()->gameObject(), &manager.Points()[0]->gameObject());
  // Counting the active models catches both a level left visible beside the right one and a turret
  // that shows nothing.
  int shown = 0;
  for (const game::TurretLevel& level : turret.Levels()) shown += level._model->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
}

TEST_F(UpgradeContentTest, SavedTrainOfBoughtCarsAndTurretsIsRebuiltOnTheirPoints) {
  // The stored train level counts bought cars on top of the two default ones, so 2 gives the four
  // cars expected below.
  engine::Prefs::SetInt("JV_LevelTrain", 2);
  // The two literals join into one string that is later compared character for character with the
  // saved one, so key order, the capital in "Level" and the lack of spaces all matter.
  const std::string records =
      R"({"data":[{"turretType":0,"idPoint":0,"Level":1},{"turretType":1,"idPoint":1,"Level":2},)"
      R"({"turretType":1,"idPoint":4,"Level":0}]})";
  engine::Prefs::SetString("JV_TurretsData", records);
  game::TrainController& train = engine::testing::ShippedTrainOnARail();
  game::UpgradeManager& manager = content::BuildUpgradeManager(nullptr);
  manager.Init(train);
  manager.LoadData();
  ASSERT_EQ(train.CountRailCar(), 4);
  // The fourth car is the second one bought, and its suffix counts from zero.
  EXPECT_EQ(train.Cars()[3]->gameObject().Name(), "RailCar_1");
  // Point numbers run through the whole train. With two points per car, idPoint 4 is the first
  // point of the third car, which is why G0 stands there, and the saved turrets replace the
  // defaults on points 0 and 1.
  EXPECT_EQ(Describe(manager), "H:H1 G:G2 G H G:G0 H G H ");
  EXPECT_EQ(manager.CountTurrets(), 3);
  // Saving right after loading must reproduce the input, which shows that no record was lost,
  // added or reordered on the way.
  manager.SaveData();
  EXPECT_EQ(engine::Prefs::GetString("JV_TurretsData"), records);
  EXPECT_EQ(engine::Prefs::GetInt("JV_LevelTrain"), 2);
}

TEST_F(UpgradeContentTest, CardListShowsTheShippedCardsAndSellsThroughItsButtons) {
  auto haptics = std::make_unique<engine::DesktopHaptics>();
  // Taken before the pointer is moved away: the move hands over ownership but leaves the object
  // where it is, so the reference stays usable while Services holds it.
  engine::DesktopHaptics& played = *haptics;
  engine::Services::SetHaptics(std::move(haptics));
  auto wallet = engine::Resources::Load<game::PlayerData>("PlayerData");
  wallet->SetMoney(1000);
  engine::GameObject& canvas = engine::ui::UiObject::Create("Canvas");
  canvas.AddComponent<engine::ui::Canvas>();
  game::ListUpgradeUI& list = content::BuildCardList(canvas.transform(), nullptr);
  // Fatal on a mismatch because index 2 is used below.
  ASSERT_EQ(list.CardUis().size(), 3u);
  std::vector<std::string> shown;
  for (const auto& view : list.CardUis()) shown.push_back(view->Card()->Name());
  EXPECT_EQ(shown, (std::vector<std::string>{"CardBuyGun", "CardBuyHero", "CardBuyRailCar"}));
  game::CardUI& railCar = *list.CardUis()[2];
  // Looks the label up again on each call, so the same helper reads the texts before and after the
  // sale.
  auto text = [&](const char* child) {
    return railCar.transform().Find(child)->gameObject().GetComponent<engine::ui::Text>()->text();
  };
  EXPECT_EQ(text("Level/Text"), "LVL 1");
  EXPECT_EQ(text("Cost/Text"), "150 $");
  // One press pays the displayed 150 out of 1000, leaving 850, and raises the card to level 2 with
  // the next price of 250.
  railCar.gameObject().GetComponent<engine::ui::Button>()->Press();
  EXPECT_EQ(wallet->Money(), 850);
  EXPECT_EQ(text("Level/Text"), "LVL 2");
  EXPECT_EQ(text("Cost/Text"), "250 $");
  // Comparing the whole list proves that exactly one pulse was played for the one press.
  EXPECT_EQ(played.Recent(), std::vector<engine::HapticPatterns>{engine::HapticPatterns::LightImpact});
  EXPECT_EQ(engine::Prefs::GetInt("Card_CardBuyRailCar"), 2);
}

}  // namespace
