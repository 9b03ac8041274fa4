// Tests of the level's camera tuning: during a ride the third-person view shows every car of
// the train, from the shortest to the longest the rail-car card builds, and the ground well
// ahead of the lead car where the zombies come from; the lobby shows the standing train.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <glm/vec3.hpp>

#include "content/Content.h"
#include "content/level/LevelWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "game/economy/PoolMoneyObject.h"
#include "game/flow/CameraController.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameManager.h"
#include "game/world/Location.h"
#include "game/world/LocationManager.h"
#include "game/world/RailCar.h"
#include "game/world/TrainController.h"
#include "tests/support/TempPrefs.h"
#include "tests/support/TestWorld.h"

namespace {

struct ViewCase {
  const char* name;
  int cars;
  game::GameState state;
};
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class CameraRigTest : public engine::testing::TestWorld, public ::testing::WithParamInterface<ViewCase> {
 protected:
  CameraRigTest() : prefs("camera-rig") {
    content::RegisterContent();
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
    game::PoolMoneyObject::ResetForTests();
  }
  ~CameraRigTest() override {
    world.reset();
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
    game::PoolMoneyObject::ResetForTests();
  }

  // True when the point is in front of the camera and inside the picture, with a margin.
  static bool InView(const engine::Camera& camera, const glm::vec3& point) {
    const glm::vec3 v = camera.WorldToViewportPoint(point);
    return v.z > 0.0f && v.x > 0.02f && v.x < 0.98f && v.y > 0.02f && v.y < 0.98f;
  }

  engine::testing::TempPrefs prefs;
};

TEST_P(CameraRigTest, WholeTrainAndTheGroundAheadAreInView) {
  const ViewCase& c = GetParam();
  content::LevelWorld level = content::BuildLevelWorld();
  level.camera->SetAspect(16.0f / 9.0f);
  game::Location& location = level.locationManager->LoadNextLevel();
  auto& train = engine::InstantiateAs<game::TrainController>(engine::TemplateRef("Train"));
  train.SetSpline(location.CurrentSpline(), location.StartLevel(), location.EndLevel());
  train.AddRailCar(engine::InstantiateAs<game::RailCar>(engine::TemplateRef("RailCarLead")));
  for (int i = 1; i < c.cars; ++i)
    train.AddRailCar(engine::InstantiateAs<game::RailCar>(engine::TemplateRef("RailCarTrailing")));
  level.cameraController->InitPlayer(train);
  level.gameManager->SetCurrentState(game::GameState::Lobby);
  if (c.state != game::GameState::Lobby) level.gameManager->SetCurrentState(c.state);
  Step(180);  // the blend from the lobby and the point's easing are over

  const engine::Camera& camera = *level.camera;
  for (int i = 0; i < train.CountRailCar(); ++i) {
    const engine::Transform& car = train.Cars()[static_cast<size_t>(i)]->transform();
    EXPECT_TRUE(InView(camera, car.Position())) << "car " << i << " of " << c.cars;
  }
  if (c.state == game::GameState::Game) {
    const engine::Transform& lead = train.TargetRailCar();
    EXPECT_TRUE(InView(camera, lead.Position() + lead.Forward() * 15.0f)) << "the zombies' ground ahead";
  }
}

INSTANTIATE_TEST_SUITE_P(Trains, CameraRigTest,
                         ::testing::Values(ViewCase{"RideWithTheDefaultTrain", 2, game::GameState::Game},
                                           ViewCase{"RideWithFourCars", 4, game::GameState::Game},
                                           ViewCase{"RideWithTheLongestTrain", 6, game::GameState::Game},
                                           ViewCase{"LobbyWithTheDefaultTrain", 2, game::GameState::Lobby}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

}  // namespace
