// Tests of the train and its rail cars: the lead car's ride at the tuned speed on the fixed
// step, progress publication, the single completion at the end of the rail, following cars,
// the stopped train, the car-by-car explosion and the state checks.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FlickerFeedback.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/MathJson.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/spline/Spline.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameSetting.h"
#include "game/flow/GlobalUpdate.h"
#include "game/world/RailCar.h"
#include "game/world/RailExplosion.h"
#include "game/world/TrainController.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Used as the frame time of the test world and equal to the fixed step, so one Step call moves the
// train by exactly one fixed step.
constexpr float kStep = 0.02f;
// Logged by the car that reaches the end, whether or not it leads the train, so finding it does
// not prove that the level was completed.
constexpr const char* kCompleteText = "Complete RailCar Level!!!";

// A tuning asset with the train's values; the curve defaults to a constant factor.
std::shared_ptr<GameSetting> MakeSetting(float speed, const engine::AnimationCurve& curve, float delay = 0.1f,
                                         float force = 12.0f) {
  // The values enter through the JSON reader under their field names. The default delay of 0.1 s
  // and force of 12 are the numbers the explosion tests check against.
  auto setting = std::make_shared<GameSetting>();
  nlohmann::json json;
  json["speedMoveTrain"] = speed;
  json["curveSpeed"] = curve;
  json["delayExplosionRail"] = delay;
  json["forceExplosionRail"] = force;
  engine::FromJsonInto(json, *setting);
  return setting;
}
// A flat curve takes progress out of the speed: the train rides at speed × curveValue over the
// whole range.
std::shared_ptr<GameSetting> MakeSetting(float speed, float curveValue = 1.0f) {
  return MakeSetting(speed, engine::AnimationCurve::Constant(0.0f, 1.0f, curveValue));
}

// Counts activations, to see an effect object restarted.
class EnableCounter : public engine::Behaviour {
 public:
  // An effect created active already counts 1 when this component is added, so a restart shows as
  // 2.
  int enables = 0;
  void OnEnable() override { ++enables; }
};

// A car built with an explosion: an intact part it hides and two loose pieces it throws.
struct ExplodingCar {
  // These pointers do not own anything; the objects belong to the world and are gone with it.
  RailCar* car = nullptr;
  engine::GameObject* intact = nullptr;
  std::vector<engine::Rigidbody*> pieces;
};

class TrainTest : public engine::testing::TestWorld {
 protected:
  TrainTest() : TestWorld(kStep) {}

  void SetUp() override {
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
    // Has to follow the resets, which would otherwise remove the listeners it adds.
    PrepareWorld();
  }
  // The listeners added in PrepareWorld capture this fixture, so they must leave the static events
  // before it is destroyed.
  void TearDown() override {
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
  }

  // The update driver, the event journals and a default tuning (speed 5, factor 1).
  void PrepareWorld() {
    RegisterGameAssets();
    UseSetting(MakeSetting(5.0f));
    engine::GameObject::Create("Driver").AddComponent<GlobalUpdate>();
    Step();  // the driver takes its first physics step only once it has started
    // Both journals start after the driver's first step, so a test begins with zero completions
    // and an empty progress list.
    GameEvent::OnCompleteTrainLevel.Add([this] { ++completions; });
    GameEvent::OnUpdateProgressLevel.Add([this](float p) { progress.push_back(p); });
  }

  // Installs the tuning under the shipped name, which components created from now on load.
  void UseSetting(std::shared_ptr<GameSetting> tuning) {
    // Kept as a member as well, so tests can press the asset's explosion button or read its curve.
    // Components that already exist keep the asset they loaded, which is why tests call this
    // before making the train.
    setting = std::move(tuning);
    engine::Resources::Add("GameSetting", setting);
  }

  // A straight rail of the given length along the rail object's +Z.
  engine::Spline& MakeRail(float length, const glm::vec3& position = glm::vec3(0.0f),
                           const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
    engine::GameObject& go = engine::GameObject::Create("Rail");
    go.transform().SetPosition(position);
    go.transform().SetRotation(rotation);
    auto& rail = go.AddComponent<engine::Spline>();
    // Handles at thirds make the curve's speed uniform, so arc length is exact along it.
    rail.AddNode({0, 0, 0}, {0, 0, length / 3.0f});
    // The handle into this node mirrors the one given here: 4/3 of the length, reflected about the
    // end, is 2/3. For a length of 90 the inner control points are therefore at 30 and 60, evenly
    // spaced between 0 and 90.
    rail.AddNode({0, 0, length}, {0, 0, length * 4.0f / 3.0f});
    return rail;
  }
  TrainController& MakeTrain(engine::Spline& rail, float start, float end) {
    auto& train = engine::GameObject::Create("Train").AddComponent<TrainController>();
    // Start and end are distances along the rail, not fractions. Progress runs from 0 at start to
    // 1 at end, whatever the rail's full length is.
    train.SetSpline(&rail, start, end);
    return train;
  }
  RailCar& MakeCar(float offsetZ = 0.0f) {
    auto& car = engine::GameObject::Create("Car").AddComponent<RailCar>();
    // Set before the car is mounted, because AddRailCar works out its first position from the
    // offset.
    car.SetOffsetZ(offsetZ);
    return car;
  }
  // Built inactive, as a template is, so the explosion finds its pieces at creation.
  ExplodingCar MakeExplodingCar() {
    ExplodingCar out;
    engine::GameObject& root = engine::GameObject::Create("ExplodingCar");
    // While the root is inactive its components do not wake, so the parts can be registered with
    // the explosion first. Activating the root at the end lets it hide and freeze all of them.
    root.SetActive(false);
    out.car = &root.AddComponent<RailCar>();
    auto& explosion = root.AddComponent<RailExplosion>();
    out.car->SetExplosion(&explosion);
    out.intact = &engine::GameObject::Create("Intact");
    out.intact->transform().SetParent(&root.transform(), false);
    explosion.AddDisableObject(*out.intact);
    for (int i = 0; i < 2; ++i) {
      engine::GameObject& piece = engine::GameObject::Create("Piece");
      piece.transform().SetParent(&root.transform(), false);
      piece.transform().SetLocalPosition({i == 0 ? -3.0f : 3.0f, 0.0f, 0.0f});
      piece.AddComponent<engine::BoxCollider>();
      auto& body = piece.AddComponent<engine::Rigidbody>();
      // Without gravity a piece's velocity comes from the throw alone, so it can be compared with
      // the force.
      body.SetUseGravity(false);
      explosion.AddProp(body);
      out.pieces.push_back(&body);
    }
    root.SetActive(true);
    return out;
  }

  // The asset installed last, shared with the components that loaded it.
  std::shared_ptr<GameSetting> setting;
  int completions = 0;
  // Every progress value published since PrepareWorld, in order.
  std::vector<float> progress;
};

// ---- Riding the rail ----

struct RideCase {
  float speed;
  float curveValue;
  float start;
  int steps;
};
// Lets GoogleTest print a failing case in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const RideCase& c) {
  return out << "speed " << c.speed << " x " << c.curveValue << " from " << c.start << " for " << c.steps << " steps";
}

class TrainRideTest : public TrainTest, public ::testing::WithParamInterface<RideCase> {};

// Distance is steps × 0.02 × speed × factor. For speed 6, factor 0.6 and 25 steps from 10 that is
// 0.5 × 3.6 = 1.8, so the train ends at 11.8 with progress 1.8 / 180 = 0.01. Every case stays well
// short of 190, so no completion may be raised.
TEST_P(TrainRideTest, LeadCarCoversSpeedTimesCurvePerFixedStep) {
  const RideCase c = GetParam();
  // Replaces the default tuning before the train and car are created, since they load it at
  // creation.
  UseSetting(MakeSetting(c.speed, c.curveValue));
  engine::Spline& rail = MakeRail(200.0f);
  TrainController& train = MakeTrain(rail, c.start, 190.0f);
  RailCar& lead = MakeCar();
  train.AddRailCar(lead);
  EXPECT_FLOAT_EQ(train.CurrentPosition(), c.start) << "placed at the start of the range";
  train.SetState(TrainState::Move);

  Step(c.steps);

  const float expected = c.start + static_cast<float>(c.steps) * kStep * c.speed * c.curveValue;
  EXPECT_NEAR(train.CurrentPosition(), expected, 1e-3f);
  EXPECT_NEAR(lead.CurrentProgress(), (expected - c.start) / (190.0f - c.start), 1e-5f);
  EXPECT_NEAR(lead.transform().LocalPosition().z, expected, 1e-3f) << "the transform follows the rail";
  EXPECT_EQ(completions, 0);
}

INSTANTIATE_TEST_SUITE_P(TrainSpeeds, TrainRideTest,
                         ::testing::Values(RideCase{5.0f, 1.0f, 0.0f, 10}, RideCase{6.0f, 0.6f, 10.0f, 25},
                                           RideCase{3.0f, 2.0f, 4.0f, 50}, RideCase{8.0f, 0.5f, 0.0f, 1}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           return fmt::format("Speed {} curve {} from {}", c.speed, c.curveValue, c.start);
                         }));

// The curve rises from 1 to 3 and the range is 20 to 60. The first step reads progress 0, factor
// 1, and reaches 20.2. The second reads 0.2 / 40 = 0.005, factor 1.01, and reaches 20.402. Reading
// position over rail length would start with 0.2, factor 1.4, and reach 20.28 at once.
TEST_F(TrainTest, SpeedCurveIsReadAtTheCurrentProgressNotThePosition) {
  UseSetting(MakeSetting(10.0f, engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 3.0f)));
  engine::Spline& rail = MakeRail(100.0f);
  TrainController& train = MakeTrain(rail, 20.0f, 60.0f);
  RailCar& lead = MakeCar();
  train.AddRailCar(lead);
  train.SetState(TrainState::Move);
  const engine::AnimationCurve& curve = setting->CurveSpeed();

  Step();
  const float first = 20.0f + kStep * 10.0f * curve.Evaluate(0.0f);
  ASSERT_NEAR(lead.CurrentPosition(), first, 1e-4f);
  Step();
  const float p1 = (first - 20.0f) / 40.0f;
  EXPECT_NEAR(lead.CurrentPosition(), first + kStep * 10.0f * curve.Evaluate(p1), 1e-4f);
}

class TrainFrameRateTest : public TrainTest, public ::testing::WithParamInterface<float> {};

// With frames longer or shorter than the fixed step the rail covered depends only on the
// fixed steps run, so every frame rate arrives at the same place after the same game time.
TEST_P(TrainFrameRateTest, RailCoveredDependsOnSimulatedTimeOnly) {
  const float frameTime = GetParam();
  // The world made by the fixture has the wrong frame time, so it is destroyed before its
  // replacement is built and the two do not exist side by side.
  world.reset();
  engine::WorldOptions options;
  options.fixedFrameTime = frameTime;
  options.seed = 1;
  options.assetsDir = RAILWARDEN_ASSETS_DIR;
  world = std::make_unique<engine::World>(options);
  // Drops the journals from the first PrepareWorld; without this the second call would record
  // every event twice.
  GameEvent::ResetForTests();
  PrepareWorld();
  UseSetting(MakeSetting(5.0f, 0.8f));
  engine::Spline& rail = MakeRail(100.0f);
  TrainController& train = MakeTrain(rail, 0.0f, 90.0f);
  train.AddRailCar(MakeCar());
  train.SetState(TrainState::Move);

  // Rounded, because 2 divided by a float such as 1/60 may land just under 120 and a plain cast
  // would then lose a frame. The four frame times give 100, 120, 40 and 60 frames.
  const int frames = static_cast<int>(std::lround(2.0f / frameTime));
  Step(frames);

  // Two seconds are 100 fixed steps of 0.02 s at speed 5 times 0.8, whatever the frame time.
  EXPECT_NEAR(train.CurrentPosition(), 100.0f * kStep * 5.0f * 0.8f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(TrainFrameTimes, TrainFrameRateTest,
                         ::testing::Values(0.02f, 1.0f / 60.0f, 0.05f, 1.0f / 30.0f),
                         ::railwarden::testing::NameCasesBy([](float frameTime) {
                           return fmt::format("Frame {} s", frameTime);
                         }));

TEST_F(TrainTest, CarIsPlacedInTheRailsSpaceUnderTheRail) {
  // The quarter turn about y points the rail's +z along world +x. Seven units along it from (10,
  // 0, 5) is (17, 0, 5), and the offset lifts the car to (17, 0.5, 5). Ignoring the rail's
  // position or rotation would miss this clearly.
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  engine::Spline& rail = MakeRail(50.0f, {10.0f, 0.0f, 5.0f}, turned);
  TrainController& train = MakeTrain(rail, 7.0f, 40.0f);
  EXPECT_EQ(train.transform().Parent(), &rail.transform());
  RailCar& lead = MakeCar();
  lead.SetGlobalOffset({0.0f, 0.5f, 0.0f});
  train.AddRailCar(lead);

  EXPECT_EQ(lead.transform().Parent(), &rail.transform());
  const glm::vec3 expected = rail.Sample(7.0f).position + glm::vec3(0.0f, 0.5f, 0.0f);
  const glm::vec3 actual = lead.transform().Position();
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(TrainTest, NullRailLeavesTheTrainAsItWas) {
  engine::Spline& rail = MakeRail(50.0f);
  TrainController& train = MakeTrain(rail, 3.0f, 40.0f);
  // The range given with a null rail is dropped too, so the train cannot end up with its old rail
  // and new limits.
  train.SetSpline(nullptr, 9.0f, 12.0f);
  EXPECT_EQ(train.Spline(), &rail);
  EXPECT_FLOAT_EQ(train.StartProgress(), 3.0f);
  EXPECT_FLOAT_EQ(train.EndProgress(), 40.0f);
}

// ---- Progress and the end of the rail ----

TEST_F(TrainTest, ProgressIsPublishedAtPlacementAndEveryLeadStepOnly) {
  engine::Spline& rail = MakeRail(100.0f);
  TrainController& train = MakeTrain(rail, 10.0f, 60.0f);
  RailCar& lead = MakeCar();
  train.AddRailCar(lead);
  ASSERT_EQ(progress, (std::vector<float>{0.0f})) << "placement at the start publishes progress 0";
  train.AddRailCar(MakeCar(-4.5f));
  EXPECT_EQ(progress.size(), 1u) << "a following car publishes nothing";

  // Frames alone publish nothing: a value goes out when the lead car is placed or moved.
  Step(2);
  EXPECT_EQ(progress.size(), 1u) << "no ride, no publication while Idle";
  train.SetState(TrainState::Move);
  Step(3);
  // One value from placement plus three from the ride. Each step adds 0.1 units of a range of 50,
  // so the values are 0, 0.002, 0.004 and 0.006.
  ASSERT_EQ(progress.size(), 4u);
  for (std::size_t i = 1; i < progress.size(); ++i)
    EXPECT_NEAR(progress[i], static_cast<float>(i) * kStep * 5.0f / 50.0f, 1e-5f);
  EXPECT_FLOAT_EQ(progress.back(), lead.CurrentProgress());
}

TEST_F(TrainTest, EndOfTheRailCompletesOnceAndStops) {
  engine::Spline& rail = MakeRail(100.0f);
  TrainController& train = MakeTrain(rail, 0.0f, 1.0f);  // ten steps of 0.1
  RailCar& lead = MakeCar();
  train.AddRailCar(lead);
  int leadRaises = 0;
  // Counts what the car itself raises, next to completions, which counts what the train publishes.
  // The two differ, so the train has to turn repeated raises into a single completion.
  lead.CompletePatch.AddListener([&] { ++leadRaises; });
  engine::ScopedLogCapture log;
  train.SetState(TrainState::Move);

  // One step more than the ten the arithmetic needs, because adding 0.1 ten times in floats may
  // stop just short of 1.
  Step(11);
  ASSERT_EQ(completions, 1);
  EXPECT_EQ(train.CurrentState(), TrainState::StopMove);
  EXPECT_FLOAT_EQ(train.CurrentPosition(), 1.0f) << "clamped to the end";
  EXPECT_GE(progress.back(), 1.0f);
  EXPECT_EQ(leadRaises, 2) << "raised by the progress, then by the position";
  EXPECT_TRUE(log->Contains(engine::LogLevel::Info, kCompleteText));
  const glm::vec3 placed = lead.transform().LocalPosition();

  // Once stopped, further frames must not move the car or raise the end again, though it still
  // stands at the end.
  Step(20);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(leadRaises, 2);
  EXPECT_EQ(lead.transform().LocalPosition(), placed);
}

TEST_F(TrainTest, CompletionListenerIsGoneOnceTheTrainIsDisabled) {
  engine::Spline& rail = MakeRail(100.0f);
  TrainController& train = MakeTrain(rail, 0.0f, 1.0f);
  RailCar& lead = MakeCar();
  train.AddRailCar(lead);
  train.SetEnabled(false);
  // Moving the car to the end by hand makes it report completion without the train riding. The
  // disabled train has stopped listening, so nothing is published and its state stays as it was.
  lead.SetCurrentPosition(1.0f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(train.CurrentState(), TrainState::Idle);
}

// ---- Following cars ----

struct FollowCase {
  float start;
  // Each offset is measured from the car directly ahead, not from the lead car; negative values
  // lie behind.
  std::vector<float> offsets;   // of each following car
  std::vector<float> expected;  // positions at placement, lead first
};
std::ostream& operator<<(std::ostream& out, const FollowCase& c) {
  out << "start " << c.start << " offsets";
  for (float offset : c.offsets) out << ' ' << offset;
  return out;
}

class TrainFollowTest : public TrainTest, public ::testing::WithParamInterface<FollowCase> {};

// Positions are worked out car by car. From 6 with two offsets of -4.5, the second car stands at
// 1.5 and the third would be at -3, so it waits at 0. After 4 units the lead is at 10 and the
// others at 5.5 and 1, so a clamped car falls into its proper spacing once there is room.
TEST_P(TrainFollowTest, FollowingCarsKeepTheirOffsetClampedAtZero) {
  const FollowCase c = GetParam();
  engine::Spline& rail = MakeRail(100.0f);
  TrainController& train = MakeTrain(rail, c.start, 80.0f);
  train.AddRailCar(MakeCar());
  for (float offset : c.offsets) train.AddRailCar(MakeCar(offset));
  ASSERT_EQ(train.CountRailCar(), static_cast<int>(c.expected.size()));
  for (std::size_t i = 0; i < c.expected.size(); ++i)
    EXPECT_NEAR(train.Cars()[i]->CurrentPosition(), c.expected[i], 1e-4f) << "car " << i << " at placement";

  train.SetState(TrainState::Move);
  Step(40);  // 4 units of rail
  // Carries the position of the car ahead through the loop, after clamping, because the next
  // offset is taken from where that car really is.
  float front = train.CurrentPosition();
  EXPECT_NEAR(front, c.start + 4.0f, 1e-3f);
  for (int i = 1; i < train.CountRailCar(); ++i) {
    const float behind = std::max(0.0f, front + c.offsets[i - 1]);
    EXPECT_NEAR(train.Cars()[i]->CurrentPosition(), behind, 1e-3f) << "car " << i;
    EXPECT_NEAR(train.Cars()[i]->transform().LocalPosition().z, behind, 1e-3f) << "car " << i;
    front = behind;
  }
  // One value from placing the lead car and one for each of the 40 steps; a publishing follower
  // would add to this.
  EXPECT_EQ(progress.size(), 41u) << "only the lead car publishes";
}

INSTANTIATE_TEST_SUITE_P(TrainOffsets, TrainFollowTest,
                         ::testing::Values(FollowCase{10.0f, {-4.5f}, {10.0f, 5.5f}},
                                           FollowCase{2.0f, {-4.5f}, {2.0f, 0.0f}},
                                           FollowCase{6.0f, {-4.5f, -4.5f}, {6.0f, 1.5f, 0.0f}},
                                           FollowCase{0.0f, {-4.0f, -4.0f, -4.0f}, {0.0f, 0.0f, 0.0f, 0.0f}}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           return fmt::format("From {} with {} cars", c.start, c.offsets.size() + 1);
                         }));

TEST_F(TrainTest, FollowingCarAtTheEndReportsToNobody) {
  engine::Spline& rail = MakeRail(100.0f);
  TrainController& train = MakeTrain(rail, 0.0f, 3.0f);
  train.AddRailCar(MakeCar());
  // At 12 steps the lead is at 1.2 and this car would be at 3.2, past the end of 3, so it is
  // clamped there and raises its own event. The train listens to its lead car only, so it keeps
  // moving and the level stays open.
  RailCar& ahead = MakeCar(2.0f);  // a car mounted ahead of the lead car reaches the end first
  train.AddRailCar(ahead);
  int aheadRaises = 0;
  ahead.CompletePatch.AddListener([&] { ++aheadRaises; });
  engine::ScopedLogCapture log;
  train.SetState(TrainState::Move);

  Step(12);  // lead at 1.2, the car ahead clamped at 3
  EXPECT_FLOAT_EQ(ahead.CurrentPosition(), 3.0f);
  EXPECT_GE(aheadRaises, 1);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Info, kCompleteText));
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(train.CurrentState(), TrainState::Move);
}

// ---- States ----

class TrainStillTest : public TrainTest, public ::testing::WithParamInterface<TrainState> {};

TEST_P(TrainStillTest, CarsMoveOnlyInMove) {
  engine::Spline& rail = MakeRail(100.0f);
  TrainController& train = MakeTrain(rail, 10.0f, 80.0f);
  train.AddRailCar(MakeCar());
  train.AddRailCar(MakeCar(-4.5f));
  train.SetState(TrainState::Move);
  // Gets the cars off their starting places first, to 10.5 and 6, so a state that sent them back
  // to the start would be noticed as well.
  Step(5);
  train.SetState(GetParam());
  const float lead = train.Cars()[0]->CurrentPosition();
  const float follower = train.Cars()[1]->CurrentPosition();
  const glm::vec3 placed = train.Cars()[0]->transform().LocalPosition();
  // Taken after the state change, so only what the following frames publish would count against
  // the test.
  const std::size_t published = progress.size();

  Step(20);
  EXPECT_FLOAT_EQ(train.Cars()[0]->CurrentPosition(), lead);
  EXPECT_FLOAT_EQ(train.Cars()[1]->CurrentPosition(), follower);
  EXPECT_EQ(train.Cars()[0]->transform().LocalPosition(), placed);
  EXPECT_EQ(progress.size(), published);
}

INSTANTIATE_TEST_SUITE_P(
    TrainStates, TrainStillTest,
    ::testing::Values(TrainState::Idle, TrainState::StartMove, TrainState::StopMove, TrainState::CompleteGame),
    ::railwarden::testing::NameCasesBy([](TrainState state) {
      // The list is indexed by the enum's value, so "Move" must keep its place although that state
      // is not among the cases. An index past the end throws instead of reading beyond the array.
      return std::array{"Idle", "StartMove", "Move", "StopMove", "CompleteGame"}.at(static_cast<size_t>(state));
    }));

struct StateCase {
  // Raw number, so that values outside the enum can be tested too.
  int value;
  bool valid;
  int completions;
};
std::ostream& operator<<(std::ostream& out, const StateCase& c) { return out << "TrainState " << c.value; }

class TrainStateTest : public TrainTest, public ::testing::WithParamInterface<StateCase> {};

// Neither rail nor car is needed, because storing a state and publishing completion do not touch
// them. Of the values tried, 3, which is StopMove, completes the level.
TEST_P(TrainStateTest, StateIsStoredAndOnlyStopMoveCompletes) {
  const StateCase c = GetParam();
  auto& train = engine::GameObject::Create("Train").AddComponent<TrainController>();
  const auto state = static_cast<TrainState>(c.value);
  if (c.valid) {
    EXPECT_NO_THROW(train.SetCurrentState(state));
  } else {
    // The exception's text is checked for the offending number, which EXPECT_THROW alone could not
    // do.
    try {
      train.SetCurrentState(state);
      ADD_FAILURE() << "an invalid state was accepted";
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("TrainState " + std::to_string(c.value)), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(train.CurrentState(), state) << "stored before the check";
  EXPECT_EQ(completions, c.completions);
}

INSTANTIATE_TEST_SUITE_P(
    TrainStateValues, TrainStateTest,
    ::testing::Values(StateCase{0, true, 0}, StateCase{1, true, 0}, StateCase{2, true, 0}, StateCase{3, true, 1},
                      StateCase{4, true, 0}, StateCase{5, false, 0}, StateCase{7, false, 0}, StateCase{-1, false, 0}),
    ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("Value {}", c.value); }));

// Counting cars works on an empty train, but every question about the lead car throws, so a caller
// cannot go on with a null or a made-up position.
TEST_F(TrainTest, LeadCarQueriesNeedALeadCar) {
  auto& train = engine::GameObject::Create("Train").AddComponent<TrainController>();
  EXPECT_EQ(train.CountRailCar(), 0);
  EXPECT_THROW((void)train.TargetRailCar(), std::logic_error);
  EXPECT_THROW((void)train.PointFollowCamera(), std::logic_error);
  EXPECT_THROW((void)train.CurrentPosition(), std::logic_error);
}

TEST_F(TrainTest, LeadCarAnswersTheTrainsQueries) {
  engine::Spline& rail = MakeRail(100.0f);
  TrainController& train = MakeTrain(rail, 5.0f, 80.0f);
  RailCar& lead = MakeCar();
  engine::GameObject& follow = engine::GameObject::Create("Follow");
  lead.SetPointFollowCamera(&follow.transform());
  train.AddRailCar(lead);
  train.AddRailCar(MakeCar(-4.5f));
  EXPECT_EQ(&train.TargetRailCar(), &lead.transform());
  EXPECT_EQ(train.PointFollowCamera(), &follow.transform());
  EXPECT_FLOAT_EQ(train.CurrentPosition(), 5.0f);
  // A follower's parent is the car ahead of it in the train, while its transform hangs under the
  // rail like the lead car's.
  EXPECT_EQ(train.Cars()[1]->Parent(), &lead);
}

// ---- Explosion ----

TEST_F(TrainTest, RailExplosionHidesPiecesAtCreationAndThrowsThem) {
  ExplodingCar c = MakeExplodingCar();
  for (engine::Rigidbody* piece : c.pieces) {
    // Kinematic and inactive pieces take no part in the simulation, so they stay inside the car
    // until the explosion releases them.
    EXPECT_TRUE(piece->IsKinematic());
    EXPECT_FALSE(piece->gameObject().ActiveSelf());
  }
  ASSERT_NE(c.car->Explosion(), nullptr);
  c.car->Explosion()->Explosion();
  EXPECT_FALSE(c.intact->ActiveSelf());
  Step();  // the impulse is applied in the next fixed step
  for (engine::Rigidbody* piece : c.pieces) {
    EXPECT_FALSE(piece->IsKinematic());
    EXPECT_TRUE(piece->gameObject().ActiveSelf());
    const float speed = glm::length(piece->Velocity());
    EXPECT_GT(speed, 0.0f) << "thrown";
    // A change in velocity is impulse divided by mass. The impulse is a vector no longer than 1
    // times the default force of 12, so a piece of mass 2, for example, could reach at most 6.
    EXPECT_LE(speed, 12.0f / piece->Mass() + 1e-3f) << "an impulse inside the unit sphere times the force";
  }
}

// Blowing up uses the same StopMove state that ends a finished ride, so the test has to show that
// this route stops the cars without publishing a completion. It also checks that the cars go off
// in order, with the tuned delay between neighbours.
TEST_F(TrainTest, ExplosionStopsWithoutCompletingAndBlowsCarsInTurn) {
  engine::Spline& rail = MakeRail(100.0f);
  TrainController& train = MakeTrain(rail, 10.0f, 80.0f);
  std::vector<ExplodingCar> cars;
  for (int i = 0; i < 3; ++i) {
    cars.push_back(MakeExplodingCar());
    cars.back().car->SetOffsetZ(i == 0 ? 0.0f : -4.5f);
    train.AddRailCar(*cars.back().car);
  }
  train.SetState(TrainState::Move);
  Step(5);
  const float stoppedAt = train.CurrentPosition();
  const float t0 = engine::Time::CurrentTime();

  // The trigger goes through the tuning asset and not through the train, which hears it because it
  // loaded that same asset.
  setting->ExplosionTrainButton();
  EXPECT_EQ(train.CurrentState(), TrainState::StopMove);
  // -1 marks a car that has not blown up yet, so each time is written only once.
  std::vector<float> explodedAt(3, -1.0f);
  // A car counts as blown up from the moment its intact part is hidden. This has to run straight
  // after the trigger, because the first car goes off within that call, and then once per frame.
  auto look = [&] {
    for (std::size_t i = 0; i < cars.size(); ++i)
      if (explodedAt[i] < 0 && !cars[i].intact->ActiveSelf()) explodedAt[i] = engine::Time::CurrentTime() - t0;
  };
  look();
  EXPECT_TRUE(cars[2].pieces[0]->IsKinematic()) << "the last car waits its turn";
  // 20 frames are 0.4 s. The two waits take at most 0.12 s each, 0.24 s together, so all three
  // cars are done well before the loop ends.
  for (int frame = 0; frame < 20; ++frame) {
    Step();
    look();
  }

  // A wait of 0.1 s ends in the first frame at or past it: up to one frame late.
  EXPECT_FLOAT_EQ(explodedAt[0], 0.0f) << "the first car at once";
  for (std::size_t i = 1; i < cars.size(); ++i) {
    EXPECT_GE(explodedAt[i] - explodedAt[i - 1], 0.1f - 1e-4f) << "car " << i;
    EXPECT_LE(explodedAt[i] - explodedAt[i - 1], 0.1f + kStep + 1e-4f) << "car " << i;
  }
  for (std::size_t i = 0; i < cars.size(); ++i) {
    for (engine::Rigidbody* piece : cars[i].pieces) {
      EXPECT_FALSE(piece->IsKinematic());
      EXPECT_TRUE(piece->gameObject().ActiveSelf());
    }
  }
  EXPECT_EQ(completions, 0) << "a blown-up train has not completed the level";
  // The stopped train may not roll on during those 20 frames.
  EXPECT_FLOAT_EQ(train.CurrentPosition(), stoppedAt);
}

TEST_F(TrainTest, ExplosionIsHeardOnlyWhileEnabledAndFromTheSetAsset) {
  engine::Spline& rail = MakeRail(100.0f);
  TrainController& train = MakeTrain(rail, 10.0f, 80.0f);
  train.AddRailCar(MakeCar());
  auto other = MakeSetting(5.0f);
  // Has to move the subscription along with the reference: afterwards the first asset's button
  // must do nothing and the new one's must work.
  train.SetGameSetting(other);
  train.SetState(TrainState::Move);

  setting->ExplosionTrainButton();
  EXPECT_EQ(train.CurrentState(), TrainState::Move) << "the replaced asset no longer reaches the train";
  // Disabling unsubscribes, and enabling again has to subscribe to the asset set last. Without
  // that second half the final button press would go unheard.
  train.SetEnabled(false);
  other->ExplosionTrainButton();
  EXPECT_EQ(train.CurrentState(), TrainState::Move) << "a disabled train does not listen";
  train.SetEnabled(true);
  other->ExplosionTrainButton();
  EXPECT_EQ(train.CurrentState(), TrainState::StopMove);
  EXPECT_EQ(completions, 0);
}

// ---- Purchase ----

TEST_F(TrainTest, BuyPlaysTheFeedbackAndRestartsTheEffect) {
  RailCar& car = MakeCar();
  engine::GameObject& body = engine::CreatePrimitive(engine::PrimitiveType::Box);
  auto& feedback = car.gameObject().AddComponent<engine::FeedbackPlayer>();
  // The feedback needs a renderer to work on, which the box supplies.
  feedback.AddFeedback<engine::FlickerFeedback>(
      engine::Ref<engine::Renderer>(body.GetComponent<engine::MeshRenderer>()), engine::Color::White(), 0.4f, 0.1f);
  engine::GameObject& effect = engine::GameObject::Create("Effect");
  auto& counter = effect.AddComponent<EnableCounter>();
  car.SetFeedbackBuy(&feedback);
  car.SetEffectBuy(&effect);
  // The effect is already active before the purchase. Setting it active again would change
  // nothing, so Buy has to switch it off first for its enable hooks to run a second time.
  ASSERT_EQ(counter.enables, 1);

  car.Buy();
  // Checked without running a frame, so the feedback must start inside Buy itself.
  EXPECT_TRUE(feedback.IsPlaying());
  EXPECT_TRUE(effect.ActiveSelf());
  EXPECT_EQ(counter.enables, 2) << "switched off and on again";
}

}  // namespace
}  // namespace game
