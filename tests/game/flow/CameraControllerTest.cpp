// Tests of the camera switch: priorities and the lobby camera's flag per game state and
// camera view, the field of view and camera point eased with the train's length, and the
// errors for values outside the enumerations.
#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "game/flow/CameraController.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSetting.h"
#include "game/world/RailCar.h"
#include "game/world/TrainController.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

class CameraControllerTest : public engine::testing::TestWorld {
 protected:
  // The frame time is a parameter so that a derived fixture can run the same setup with slow
  // frames.
  explicit CameraControllerTest(float frameTime = 1.0f / 60.0f) : TestWorld(frameTime) {
    RegisterGameAssets();
    setting = std::make_shared<GameSetting>();
    manager = &engine::GameObject::Create("GameManager").AddComponent<GameManager>();
    third = &Virtual("Third");
    first = &Virtual("First");
    lobby = &Virtual("Lobby");
    engine::GameObject& object = engine::GameObject::Create("CameraController");
    // Held inactive until manager, cameras, setting and ranges are all set, so the controller is
    // enabled with everything in place.
    object.SetActive(false);
    controller = &object.AddComponent<CameraController>();
    controller->SetGameManager(manager);
    controller->SetCameras(third, first, lobby);
    controller->SetGameSetting(setting);
    // With these values a train of n cars has the ratio n / 5. Three cars give 0.6 and a field of
    // view of 50 + 0.6 * 20 = 62; the camera point's offset runs from 2 for the shortest train to
    // -8 for the longest.
    controller->SetFov({50.0f, 70.0f});
    controller->SetMaxDistanceRail(5);
    controller->SetPosFollowPoint({2.0f, -8.0f});
    // Connects the manager's state changes to the controller, so the tests drive it by setting the
    // manager's state.
    manager->OnUpdateGameState.AddPersistentListener(*controller, &CameraController::UpdateGameState);
    object.SetActive(true);
  }

  static engine::VirtualCamera& Virtual(const char* name) {
    return engine::GameObject::Create(name).AddComponent<engine::VirtualCamera>();
  }
  // Priorities as (lobby, first, third).
  [[nodiscard]] std::tuple<int, int, int> Priorities() const {
    return {lobby->Priority(), first->Priority(), third->Priority()};
  }

  std::shared_ptr<GameSetting> setting;
  GameManager* manager = nullptr;
  engine::VirtualCamera* third = nullptr;
  engine::VirtualCamera* first = nullptr;
  engine::VirtualCamera* lobby = nullptr;
  CameraController* controller = nullptr;
};

// `before` is entered first, so that `state` is reached by a real change and leftovers of the
// earlier state would show in the priorities.
struct StateCase {
  const char* name;
  GameState before;
  GameState state;
  TypeCamera view;
  int lobby, first, third;
  bool lobbyEnabled;
};
// GoogleTest finds this by argument type and prints the case's name in failures instead of the
// struct's raw bytes.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class CameraPriorityTest : public CameraControllerTest, public ::testing::WithParamInterface<StateCase> {};

// The camera to be shown gets 11 and the other two stay at 10, so exactly one leads. The lobby
// camera is also enabled in the lobby alone, not just outranked elsewhere.
TEST_P(CameraPriorityTest, PrioritiesFollowTheGameStateAndTheChosenView) {
  const StateCase& c = GetParam();
  // Chosen before any state is entered, so the switch has to read the setting on entry and cannot
  // rely on a change notice during the ride.
  setting->SetCurrentType(c.view);
  manager->SetCurrentState(c.before);
  manager->SetCurrentState(c.state);
  EXPECT_EQ(Priorities(), std::make_tuple(c.lobby, c.first, c.third));
  EXPECT_EQ(lobby->Enabled(), c.lobbyEnabled);
}

INSTANTIATE_TEST_SUITE_P(
    States, CameraPriorityTest,
    ::testing::Values(StateCase{"LobbyShowsTheLobbyCamera", GameState::Game, GameState::Lobby,
                                TypeCamera::ThirdPersonCamera, 11, 10, 10, true},
                      StateCase{"GameShowsThirdPerson", GameState::Lobby, GameState::Game,
                                TypeCamera::ThirdPersonCamera, 10, 10, 11, false},
                      StateCase{"GameShowsFirstPersonWhenChosen", GameState::Lobby, GameState::Game,
                                TypeCamera::FirstPersonCamera, 10, 11, 10, false},
                      StateCase{"FinalFightKeepsTheInGameCamera", GameState::Game, GameState::BossFait,
                                TypeCamera::FirstPersonCamera, 10, 11, 10, false},
                      StateCase{"LevelCompleteKeepsTheInGameCamera", GameState::Game, GameState::LevelComplete,
                                TypeCamera::ThirdPersonCamera, 10, 10, 11, false}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST_F(CameraControllerTest, ViewChangeInTheLobbyWaitsForTheLevelStart) {
  manager->SetCurrentState(GameState::Lobby);
  setting->SetCurrentType(TypeCamera::FirstPersonCamera);
  // The choice is stored but the lobby camera keeps its lead; entering the game then applies it.
  EXPECT_EQ(Priorities(), std::make_tuple(11, 10, 10));
  manager->SetCurrentState(GameState::Game);
  EXPECT_EQ(Priorities(), std::make_tuple(10, 11, 10));
  setting->SetCurrentType(TypeCamera::ThirdPersonCamera);
  EXPECT_EQ(Priorities(), std::make_tuple(10, 10, 11)) << "a change during the ride applies at once";
}

TEST_F(CameraControllerTest, DisabledControllerNoLongerFollowsTheViewChoice) {
  manager->SetCurrentState(GameState::Game);
  controller->SetEnabled(false);
  setting->SetCurrentType(TypeCamera::FirstPersonCamera);
  // Third person still leads, as it did when the controller was disabled: the later choice neither
  // applies nor clears the priorities.
  EXPECT_EQ(Priorities(), std::make_tuple(10, 10, 11));
}

TEST_F(CameraControllerTest, ValuesOutsideTheEnumerationsAreNamedErrors) {
  try {
    // Called directly, not through the manager, so the exception arrives here. The message has to
    // contain the parameter's name, which tells this error from the one for the view.
    controller->UpdateGameState(static_cast<GameState>(9));
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("gameState"), std::string::npos);
  }
  // In the lobby a view choice waits, so the game is entered first to have the value applied at
  // once.
  manager->SetCurrentState(GameState::Game);
  try {
    controller->SetTypeCamera(static_cast<TypeCamera>(5));
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("typeCamera"), std::string::npos);
  }
  // The car count is divided by this number to get the ratio, so zero is refused when it is set.
  EXPECT_THROW(controller->SetMaxDistanceRail(0), std::invalid_argument);
}

struct LengthCase {
  const char* name;
  int cars;
  float ratio, fov;
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class CameraLengthTest : public CameraControllerTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(CameraLengthTest, FieldOfViewWidensWithTheCarCountUpToItsLongestValue) {
  controller->SetCountRail(GetParam().cars);
  // Ten cars give 10 / 5 = 2. The ratio keeps that value, while the field of view stops at 70
  // instead of reaching 90.
  EXPECT_FLOAT_EQ(controller->CurrentPositionFollow(), GetParam().ratio) << "the ratio is not clamped";
  EXPECT_FLOAT_EQ(controller->CurrentFov(), GetParam().fov);
}

INSTANTIATE_TEST_SUITE_P(Cars, CameraLengthTest,
                         ::testing::Values(LengthCase{"None", 0, 0.0f, 50.0f}, LengthCase{"Three", 3, 0.6f, 62.0f},
                                           LengthCase{"AtTheLongest", 5, 1.0f, 70.0f},
                                           LengthCase{"TwiceTheLongest", 10, 2.0f, 70.0f}),
                         [](const ::testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

TEST_F(CameraControllerTest, EnteringTheGameResetsTheFieldOfViewToTheShortestTrains) {
  // Five cars set the target to 70, and entering the game puts it back to 50. A car count has to
  // be applied after the state change to widen the view again.
  controller->SetCountRail(5);
  manager->SetCurrentState(GameState::Game);
  EXPECT_FLOAT_EQ(controller->CurrentFov(), 50.0f);
}

// A train of `cars` cars on a short straight rail, the lead car carrying the camera point.
TrainController& MakeTrain(int cars, engine::Transform*& point) {
  engine::GameObject& railObject = engine::GameObject::Create("Rail");
  auto& rail = railObject.AddComponent<engine::Spline>();
  rail.AddNode({0, 0, 0}, {0, 0, 0});
  rail.AddNode({0, 0, 100}, {0, 0, 100});
  auto& train = engine::GameObject::Create("Train").AddComponent<TrainController>();
  train.SetSpline(&rail, 50.0f, 90.0f);
  for (int i = 0; i < cars; ++i) {
    auto& car = engine::GameObject::Create("Car").AddComponent<RailCar>();
    car.SetOffsetZ(-4.0f);
    if (i == 0) {
      engine::GameObject& follow = engine::GameObject::Create("PointFollowCamera");
      // Parented without keeping its world place, so the point starts at local offset zero on the
      // car and the tests can read its shift along z directly.
      follow.transform().SetParent(&car.transform(), false);
      car.SetPointFollowCamera(&follow.transform());
      point = &follow.transform();
    }
    train.AddRailCar(car);
  }
  return train;
}

TEST_F(CameraControllerTest, InitPlayerPointsEveryCameraAtTheLeadCarsPointAndAppliesTheCarCount) {
  engine::Transform* point = nullptr;
  TrainController& train = MakeTrain(3, point);
  // Passes on the train's own count: three cars give 62 without a call to SetCountRail.
  controller->InitPlayer(train);
  for (engine::VirtualCamera* camera : {third, first, lobby}) {
    EXPECT_EQ(camera->Follow().Get(), point);
    EXPECT_EQ(camera->LookAt().Get(), point);
  }
  EXPECT_FLOAT_EQ(controller->CurrentFov(), 62.0f);
}

TEST_F(CameraControllerTest, PointMovesAlongTheCarOnlyDuringTheRideAndKeepsItsOffsetInTheFinalFight) {
  engine::Transform* point = nullptr;
  TrainController& train = MakeTrain(3, point);
  controller->InitPlayer(train);
  // Has to follow InitPlayer, which would otherwise replace the count with the train's three cars.
  // Unclamped, ratio 2 would put the point at 2 - 2 * 10 = -18.
  controller->SetCountRail(10);  // ratio 2: clamped to the longest train's offset, -8
  manager->SetCurrentState(GameState::Lobby);
  Step(30);
  // The ease runs in the physics step, so it is ticked here by hand; even so the lobby state
  // leaves the point at zero.
  for (int i = 0; i < 30; ++i) controller->TickFixedUpdate();
  EXPECT_FLOAT_EQ(controller->PositionZ(), 0.0f) << "the point stays put in the lobby";

  manager->SetCurrentState(GameState::Game);
  // Enough steps for both eases to settle within the tolerance. Entering the game resets the field
  // of view alone; the point still heads for the offset of the ten-car count.
  for (int i = 0; i < 120; ++i) controller->TickFixedUpdate();
  EXPECT_NEAR(controller->PositionZ(), -8.0f, 0.01f);
  EXPECT_NEAR(point->LocalPosition().z, -8.0f, 0.01f);
  EXPECT_NEAR(third->FieldOfView(), 50.0f, 0.01f) << "entering the game eased the view to the shortest train's";

  controller->SetCountRail(3);  // a car bought: the view eases to the three-car width
  // No physics step runs between the new count and this state. During the ride three cars would
  // move the point to 2 - 0.6 * 10 = -4, so staying at -8 shows that the final fight stops it.
  manager->SetCurrentState(GameState::BossFait);
  for (int i = 0; i < 120; ++i) controller->TickFixedUpdate();
  EXPECT_NEAR(controller->PositionZ(), -8.0f, 0.01f) << "the final fight keeps the point's last offset";
  EXPECT_NEAR(third->FieldOfView(), 62.0f, 0.01f) << "the field of view eases in every state";
}

// With a smoothed frame time of a fifth of a second the ease covers the whole way in one step.
class SlowFrameCameraTest : public CameraControllerTest {
 protected:
  // Fifth-of-a-second frames replace the default of a sixtieth; the rest of the setup is shared.
  SlowFrameCameraTest() : CameraControllerTest(0.2f) {}
};

TEST_F(SlowFrameCameraTest, FieldOfViewReachesItsTargetInOnePhysicsStep) {
  // The ease uses the smoothed frame time, which needs some frames to settle at 0.2. The assertion
  // below stops the test if it has not, since one step would then fall short.
  Step(20);
  ASSERT_GE(engine::Time::SmoothDeltaTime(), 0.2f - 1e-4f);
  controller->SetCountRail(5);
  controller->TickFixedUpdate();
  EXPECT_NEAR(third->FieldOfView(), 70.0f, 0.05f);
}

}  // namespace
}  // namespace game
