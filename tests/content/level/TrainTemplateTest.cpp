// Tests of the shipped train templates: a lead car and two trailing cars keep their offsets
// on a rail, carry their mounts, loose pieces and effects, ride to the end of the rail and
// blow up piece by piece.
#include <gtest/gtest.h>

#include "content/level/Layers.h"
#include "content/level/TrainTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/Spline.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GlobalUpdate.h"
#include "game/world/RailCar.h"
#include "game/world/RailExplosion.h"
#include "game/world/TrainController.h"
#include "tests/support/TestWorld.h"

namespace {

// Drives one shipped train through its whole life in a stepped world: it is put on a rail, given
// three cars, bought, ridden to its stop and blown up. The controller owns the ride along the
// spline, and each car takes its place from the train's position and the order it was added in.
// Effects and loose pieces start hidden and are checked after each stage, so the stages build on
// one another and cannot be reordered.
class TrainTemplateTest : public engine::testing::TestWorld {
 protected:
  TrainTemplateTest() : engine::testing::TestWorld(0.02f) {
    // These resets are static calls, so they clear state that outlives a world and would leak in
    // from an earlier test.
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
  }
  ~TrainTemplateTest() override { game::GameEvent::ResetForTests(); }
};

TEST_F(TrainTemplateTest, CarsRideExplodeAndHideTheirEffects) {
  game::RegisterGameAssets();
  content::RegisterTrainTemplates();
  // The capture starts before the first template is instantiated, so the zero errors expected at
  // the end cover setup, ride and explosion.
  engine::ScopedLogCapture log;
  engine::GameObject::Create("Driver").AddComponent<game::GlobalUpdate>();
  auto& railGo = engine::GameObject::Create("Rail");
  auto& rail = railGo.AddComponent<engine::Spline>();
  // All node vectors lie on the z axis, so the rail is straight and runs 30 units, leaving room
  // for a ride from 10 to 25.
  rail.AddNode({0, 0, 0}, {0, 0, 10});
  rail.AddNode({0, 0, 30}, {0, 0, 40});
  auto& train = engine::InstantiateAs<game::TrainController>(engine::TemplateRef("Train"));
  train.SetSpline(&rail, 10, 25);
  auto& lead = engine::InstantiateAs<game::RailCar>(engine::TemplateRef("RailCarLead"));
  auto& tr1 = engine::InstantiateAs<game::RailCar>(engine::TemplateRef("RailCarTrailing"));
  auto& tr2 = engine::InstantiateAs<game::RailCar>(engine::TemplateRef("RailCarTrailing"));
  // The two trailing cars come from the same template, so only the order of adding sets them
  // apart: 4.5 units per car gives 10 - 4.5 = 5.5 and 10 - 9 = 1.
  train.AddRailCar(lead);
  train.AddRailCar(tr1);
  train.AddRailCar(tr2);
  EXPECT_EQ(lead.Points().size(), 2u);
  ASSERT_NE(lead.Explosion(), nullptr);
  EXPECT_EQ(lead.Explosion()->Props().size(), 8u);
  for (auto& p : lead.Explosion()->Props()) {
    EXPECT_TRUE(p->IsKinematic());
    EXPECT_FALSE(p->gameObject().ActiveSelf());
    EXPECT_EQ(p->gameObject().Layer(), content::kLayerTrain);
  }
  EXPECT_FALSE(lead.EffectBuy()->ActiveSelf());
  EXPECT_FALSE(lead.Explosion()->EffectExplosion()->ActiveSelf());
  EXPECT_NE(train.PointFollowCamera(), nullptr);
  EXPECT_FLOAT_EQ(tr1.CurrentPosition(), 5.5f);
  EXPECT_FLOAT_EQ(tr2.CurrentPosition(), 1.0f);
  lead.Buy();
  EXPECT_TRUE(lead.EffectBuy()->ActiveSelf());
  EXPECT_TRUE(lead.FeedbackBuy()->IsPlaying());
  train.SetState(game::TrainState::Move);
  // 300 steps of 0.02 s are 6 s, in which the train has to cover 25 - 10 = 15 units and the
  // purchase effect has to run out.
  Step(300);
  EXPECT_FALSE(lead.EffectBuy()->ActiveSelf()) << "effect hides itself";
  EXPECT_EQ(train.CurrentState(), game::TrainState::StopMove);
  EXPECT_FLOAT_EQ(train.CurrentPosition(), 25.0f);
  train.Setting()->ExplosionTrainButton();
  EXPECT_TRUE(lead.Explosion()->EffectExplosion()->ActiveSelf());
  // Within 80 steps, or 1.6 s, the explosion must reach the last car and the lead car's effect
  // must already be over.
  Step(80);
  for (auto& p : tr2.Explosion()->Props()) {
    EXPECT_FALSE(p->IsKinematic());
    EXPECT_TRUE(p->gameObject().ActiveSelf());
  }
  EXPECT_FALSE(lead.Explosion()->EffectExplosion()->ActiveSelf()) << "explosion effect ended";
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

}  // namespace
