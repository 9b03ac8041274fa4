// Tests of the movement jobs: membership from the event hubs, the zombie speed over the
// level's progress, each batch's movement, coins passing from the jump batch to the shrink
// batch with their own inputs, and enable / disable / enable.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/jobs/TransformJob.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/Path.h"
#include "game/combat/Bullet.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyMove.h"
#include "game/economy/DollarObject.h"
#include "game/economy/MoneyObject.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameSetting.h"
#include "game/flow/GlobalUpdate.h"
#include "game/flow/JobSystem.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using Kind = JobSystem::Kind;

// Exercises the movement batches, either by calling one batch's update directly or by letting a
// GlobalUpdate driver run them during Step, and compares transforms with values worked out from
// the smoothed frame time. The helpers build real zombies, bullets, coins and icons, which reach
// the batches through the static event hubs, so the hubs are reset around every test. Directly
// driven tests leave the driver out, because it would run the same batches again.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Where the batches run: inline on the main thread, as the game's small batches do, or handed
// out to the workers, as batches above the inline size are (the thread sanitizer runs these).
enum class Placement { Inline, OnTheWorkers };

class JobSystemTest : public engine::testing::TestWorld, public ::testing::WithParamInterface<Placement> {
 protected:
  // No batch is smaller than zero, so a limit of 0 sends even a batch with one member to the
  // workers. The normal limit keeps the one or two members used here on the main thread.
  JobSystemTest() : _placement(GetParam() == Placement::OnTheWorkers ? 0 : engine::detail::kInlineJobBelow) {
    // The hubs are static and could carry listeners over from an earlier test. They are reset
    // before the JobSystem exists, since a later reset would drop its own subscriptions as well.
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
    RegisterGameAssets();
    setting = std::make_shared<GameSetting>();
    // Round numbers keep the expected results easy to work out: zombie speeds 1 and 3 give 2 at
    // half progress, and an icon's progress grows by 1.5 per second.
    engine::FromJsonInto(nlohmann::json{{"minSpeedMoveZombie", 1},
                                        {"maxSpeedMoveZombie", 3},
                                        {"speedMoveBullet", 10},
                                        {"speedJumpMoney", 2},
                                        {"speedMoveMoney", 4},
                                        {"speedMoveDollar", 1.5}},
                         *setting);
    engine::GameObject& object = engine::GameObject::Create("JobSystem");
    jobs = &object.AddComponent<JobSystem>();
    jobs->SetGameSetting(setting);
    target = &engine::GameObject::Create("MoneyCounter").transform();
    // With the counter at x 100, the fraction of the way covered from x 0 can be read straight
    // from the position.
    target->SetPosition({100.0f, 50.0f, 0.0f});
    jobs->SetTargetMoveDollar(target);
    // The component read its tuning when it was enabled: enable it again with the test's.
    object.SetActive(false);
    object.SetActive(true);
    Step();  // a frame time to work with; no driver yet, so no batch runs
    EXPECT_GT(engine::Time::SmoothDeltaTime(), 0.0f);
  }
  // This body runs before the base class is destroyed, so the hubs are cleared while the world and
  // its objects still exist.
  ~JobSystemTest() override {
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
  }

  // A zombie walking to `point` (its path is that single point), in the given state.
  Enemy& Zombie(const glm::vec3& position, const glm::vec3& point, EnemyState state) {
    engine::GameObject& object = engine::GameObject::Create("Zombie");
    // The object stays inactive while it is put together, so enabling happens once, with the
    // position and both components already in place.
    object.SetActive(false);
    object.transform().SetPosition(position);
    auto& move = object.AddComponent<EnemyMove>();
    auto& enemy = object.AddComponent<Enemy>();
    object.SetActive(true);
    engine::Path path;
    path.vectorPath = {point};
    move.Callback(path);
    move.TickUpdate();  // picks the next point from the path
    enemy.SetCurrentState(state);
    return enemy;
  }

  // The direction is not normalized: its length multiplies the shared speed, so a direction of
  // length 2 flies twice as fast.
  Bullet& NewBullet(const glm::vec3& position, const glm::vec3& direction) {
    engine::GameObject& object = engine::GameObject::Create("Bullet");
    object.transform().SetPosition(position);
    auto& bullet = object.AddComponent<Bullet>();
    bullet.Shot(direction);
    return bullet;
  }

  MoneyObject& Coin(const glm::vec3& position, const glm::vec3& landing) {
    engine::GameObject& object = engine::GameObject::Create("Coin");
    // The position is set before the jump begins, because the flight starts from where the coin
    // is: from x 10 to x 20, progress 0.25 gives 12.5.
    object.transform().SetPosition(position);
    auto& coin = object.AddComponent<MoneyObject>();
    coin.Jump(landing);
    return coin;
  }

  DollarObject& Icon(const glm::vec3& position) {
    engine::GameObject& object = engine::GameObject::Create("Dollar");
    auto& icon = object.AddComponent<DollarObject>();
    icon.transform().SetPosition(position);
    icon.SetCurrentState(DollarObject::DollarState::Spawn);
    return icon;
  }

  // Declared first, so the limit is in force before the other fixture members are built and ends
  // after they are gone.
  engine::detail::ScopedInlineJobLimit _placement;
  std::shared_ptr<GameSetting> setting;
  // The world owns the component and the transform behind these two pointers; they are valid only
  // as long as it lives.
  JobSystem* jobs = nullptr;
  engine::Transform* target = nullptr;
};

TEST_P(JobSystemTest, ZombieSpeedFollowsTheLevelProgressClamped) {
  struct Case {
    float progress;
    float speed;
  };
  EXPECT_FLOAT_EQ(jobs->BoostSpeed(), 1.0f) << "enabling starts at the minimum";
  // The speed is minimum + (maximum - minimum) * progress, with progress held to 0..1. So 0.5
  // gives 1 + 2 * 0.5 = 2, 1.7 counts as 1 and gives 3, and -0.4 counts as 0 and gives 1.
  for (const Case& c : std::vector<Case>{{0.5f, 2.0f}, {0.0f, 1.0f}, {1.0f, 3.0f}, {1.7f, 3.0f}, {-0.4f, 1.0f}}) {
    GameEvent::UpdateProgressLevel(c.progress);
    EXPECT_FLOAT_EQ(jobs->BoostSpeed(), c.speed) << "progress " << c.progress;
  }
}

TEST_P(JobSystemTest, WalkingZombieStepsTowardItsNextPointOthersOnlyGetTheSpeed) {
  GameEvent::UpdateProgressLevel(0.5f);  // speed 2
  Enemy& walker = Zombie({0, 0, 0}, {0, 0, 10}, EnemyState::Move);
  // Its next point is as far away as the walker's, so only the state can explain why it stays
  // where it is.
  Enemy& standing = Zombie({5, 0, 0}, {5, 0, 10}, EnemyState::StandUp);
  // Read after the last Step and before the update; no frame passes in between, so the batch works
  // with the same value.
  const float frame = engine::Time::SmoothDeltaTime();
  jobs->UpdateMoveJob();
  ExpectNear(walker.transform().Position(), {0, 0, 2.0f * frame});
  ExpectNear(standing.transform().Position(), {5, 0, 0});
  EXPECT_FLOAT_EQ(standing.Move().CurrentSpeed(), 2.0f) << "every zombie's speed is written, in any state";
  EXPECT_FLOAT_EQ(walker.Move().CurrentSpeed(), 2.0f);
  EXPECT_TRUE(engine::QuatEquals(walker.transform().Rotation(), engine::LookRotation({0, 0, 1})))
      << "the walker faces its point";
}

TEST_P(JobSystemTest, ZombieAtTheEndOfItsPathTurnsInPlaceAtBoundedRate) {
  // A path whose only point is within reach marks the end of the path at once.
  Enemy& zombie = Zombie({0, 0, 0}, {0.05f, 0, 0}, EnemyState::Move);
  ASSERT_TRUE(zombie.Move().ReachedEndOfPath());
  const float frame = engine::Time::SmoothDeltaTime();
  jobs->UpdateMoveJob();
  ExpectNear(zombie.transform().Position(), {0, 0, 0});
  const float turned = engine::Angle(glm::quat(1, 0, 0, 0), zombie.transform().Rotation());
  // The zombie faces +z and its point lies along +x, so 90 degrees are wanted. A frame of 1/60
  // second allows 360 / 60 = 6 degrees, which is why the cap decides the result.
  EXPECT_NEAR(turned, 360.0f * 1.0f * frame, 0.05f) << "a quarter turn is wanted; the step is capped";
}

TEST_P(JobSystemTest, ZombieSpawnedTwiceIsListedOnceAndUnknownRemovalsChangeNothing) {
  Enemy& zombie = Zombie({0, 0, 0}, {0, 0, 10}, EnemyState::Move);
  EXPECT_EQ(jobs->Count(Kind::Enemy), 1);
  EventManager::SpawnEnemy(zombie);
  EXPECT_EQ(jobs->Count(Kind::Enemy), 1);
  // List and array must keep the same length; a second slot for one zombie would process it twice
  // in a frame.
  EXPECT_EQ(jobs->ArrayLength(Kind::Enemy), 1);

  engine::GameObject& other = engine::GameObject::Create("Stranger");
  // Never activated, so it was never announced as spawned and the removal below names an enemy the
  // list does not hold.
  other.SetActive(false);
  other.AddComponent<EnemyMove>();
  auto& stranger = other.AddComponent<Enemy>();
  EventManager::DestroyEnemy(stranger);
  EXPECT_EQ(jobs->Count(Kind::Enemy), 1);

  // Deactivating the object is enough to take it out of both the list and the array; no explicit
  // destroy event is raised here.
  zombie.gameObject().SetActive(false);
  EXPECT_EQ(jobs->Count(Kind::Enemy), 0);
  EXPECT_EQ(jobs->ArrayLength(Kind::Enemy), 0);
}

TEST_P(JobSystemTest, BulletsFlyAtTheSharedSpeedAndLoseLifeHere) {
  Bullet& bullet = NewBullet({1, 2, 3}, {0, 0, 2});
  ASSERT_EQ(jobs->Count(Kind::Bullet), 1);
  const float frame = engine::Time::SmoothDeltaTime();
  jobs->UpdateMoveBullet();
  ExpectNear(bullet.transform().Position(), {1, 2, 3 + 2.0f * 10.0f * frame});
  // The lifetime starts at 3 and loses the plain frame time, not scaled by the direction's length
  // or the bullet speed.
  EXPECT_FLOAT_EQ(bullet.timeLife, 3.0f - frame);
}

TEST_P(JobSystemTest, CoinEndingItsJumpShrinksInTheSameFrameAndNeighboursKeepTheirOwnInputs) {
  MoneyObject& ending = Coin({0, 0, 0}, {0, 0, 0});
  MoneyObject& next = Coin({10, 0, 0}, {20, 0, 0});
  // The jump speed is 2, so a frame of 1/60 second adds about 0.033: 0.999 passes 1 and ends this
  // jump, while 0.25 stays well below 1 and keeps the other coin in the batch.
  ending.SetCurrentProgress(0.999f);
  next.SetCurrentProgress(0.25f);
  ASSERT_EQ(jobs->Count(Kind::Money), 2);

  jobs->UpdateMoneyMoneyJob();
  // The second coin is moved with its own landing point and progress even though the first one
  // left the jump batch while the batch was being filled.
  const float height = next.CurveJump().Evaluate(0.25f);
  ExpectNear(next.transform().Position(), {12.5f, height, 0});
  EXPECT_EQ(ending.CurrentState(), MoneyObject::MoneyState::MovePlayer);
  EXPECT_EQ(jobs->Count(Kind::Money), 1);
  EXPECT_EQ(jobs->Count(Kind::MoneyMove), 1);

  const float frame = engine::Time::SmoothDeltaTime();
  jobs->UpdateMoveMoney();
  ExpectNear(ending.transform().LocalScale(), {1, 1, 1});  // the first shrink uses progress 0
  // Each update applies the present progress first and advances it afterwards. At 1/60 second the
  // first call therefore scales by 1 and stores about 0.067, and the second scales by about 0.933.
  EXPECT_FLOAT_EQ(ending.CurrentProgress(), 4.0f * frame);
  jobs->UpdateMoveMoney();
  const float t = 4.0f * frame;
  ExpectNear(ending.transform().LocalScale(), glm::vec3(1.0f - t));
}

TEST_P(JobSystemTest, CoinJumpingAgainWhileStillListedIsListedOnceAndKeepsMoving) {
  MoneyObject& coin = Coin({0, 0, 0}, {10, 0, 0});
  coin.gameObject().SetActive(false);  // taken out mid-flight, without its remove event
  coin.gameObject().SetActive(true);
  coin.Jump({10, 0, 0});
  EXPECT_EQ(jobs->Count(Kind::Money), 1);
  // The coin has not moved yet, so halfway from x 0 to x 10 is x 5. Reaching it shows that the
  // repeated jump left the batch usable.
  coin.SetCurrentProgress(0.5f);
  jobs->UpdateMoneyMoneyJob();
  EXPECT_NEAR(coin.transform().Position().x, 5.0f, 1e-4f) << "the batch still runs";
}

TEST_P(JobSystemTest, CoinPaysAndLeavesAtTheEndOfItsShrink) {
  MoneyObject& coin = Coin({0, 0, 0}, {0, 0, 0});
  coin.SetCurrentState(MoneyObject::MoneyState::MovePlayer);
  // Set after the state, because a coin entering the shrink begins at progress 0. At speed 4 a
  // single frame then carries 0.999 past 1, so one update finishes it.
  coin.SetCurrentProgress(0.999f);
  ASSERT_EQ(jobs->Count(Kind::MoneyMove), 1);
  jobs->UpdateMoveMoney();
  EXPECT_EQ(coin.CurrentState(), MoneyObject::MoneyState::Complete);
  EXPECT_FALSE(coin.gameObject().ActiveSelf());
  EXPECT_EQ(jobs->Count(Kind::MoneyMove), 0);
  EXPECT_EQ(jobs->ArrayLength(Kind::MoneyMove), 0);
}

TEST_P(JobSystemTest, DollarIconsCloseTheirProgressOfTheWayToTheCounter) {
  DollarObject& icon = Icon({0, 50, 0});
  icon.SetCurrentProgress(0.4f);
  ASSERT_EQ(jobs->Count(Kind::Dollar), 1);
  const float frame = engine::Time::SmoothDeltaTime();
  jobs->UpdatePositionDollar();
  // The move uses the 0.4 set above: 0 + (100 - 0) * 0.4 = 40, with y unchanged because both ends
  // are at 50. The progress grows only after it was used.
  ExpectNear(icon.transform().Position(), {40.0f, 50.0f, 0.0f});
  EXPECT_FLOAT_EQ(icon.CurrentProgress(), 0.4f + 1.5f * frame);
}

TEST_P(JobSystemTest, KindsWithoutMembersScheduleNothing) {
  engine::GameObject::Create("GlobalUpdate").AddComponent<GlobalUpdate>();
  Step();
  EXPECT_EQ(jobs->JobsLastFrame(), 0);
  NewBullet({0, 0, 0}, {1, 0, 0});
  Icon({0, 0, 0});
  Step();
  // Each kind that has members counts as one job, however many members it has; the empty kinds add
  // nothing.
  EXPECT_EQ(jobs->JobsLastFrame(), 2) << "bullets and icons only";
}

TEST_P(JobSystemTest, EnableDisableEnableKeepsMovingTheMembers) {
  engine::GameObject::Create("GlobalUpdate").AddComponent<GlobalUpdate>();
  Bullet& bullet = NewBullet({0, 0, 0}, {1, 0, 0});
  jobs->gameObject().SetActive(false);
  EXPECT_EQ(jobs->ArrayLength(Kind::Bullet), 0) << "a disabled system holds no arrays";
  EXPECT_EQ(jobs->Count(Kind::Bullet), 1) << "but keeps its lists";
  const glm::vec3 before = bullet.transform().Position();
  Step();
  // The driver is still running in this frame, so the unchanged position shows that a disabled
  // system moves nothing.
  ExpectNear(bullet.transform().Position(), before);

  jobs->gameObject().SetActive(true);
  // The bullet is not shot again, so its slot can only have been rebuilt from the list kept while
  // disabled.
  EXPECT_EQ(jobs->ArrayLength(Kind::Bullet), 1);
  Step();
  EXPECT_GT(bullet.transform().Position().x, before.x);
}

INSTANTIATE_TEST_SUITE_P(Placement, JobSystemTest, ::testing::Values(Placement::Inline, Placement::OnTheWorkers),
                         [](const ::testing::TestParamInfo<Placement>& info) {
                           // The returned text becomes part of the test name, so it must be unique
                           // for each value and contain no spaces or punctuation.
                           return info.param == Placement::Inline ? "Inline" : "OnTheWorkers";
                         });

}  // namespace
}  // namespace game
