// Tests of a turret: it takes a target, turns its gun at a bounded speed, reloads only while
// aligned, fires from its level's muzzles in turn with its kind's spread, lets go of targets
// out of range, dead or when it is disabled, and raises its level with an upgrade pause.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "game/combat/Turret.h"
#include "tests/game/combat/TurretFixture.h"

namespace game {
namespace {

using testing::FakeTarget;

// Moves a test world and a turret by hand, frame by frame, and judges the turret by its target,
// shot count, gun angle and flying bullets. The targeting and firing tests build a turret,
// announce a fake target through the event hub and tick, which makes the turret search, turn and,
// once aligned, fire. They then change the shared tuning, the target's answers or the turret's
// level and look again. Some call Shot directly, which fires without waiting for the reload, so
// the number of bullets is known exactly.
class TurretTest : public testing::TurretWorld {
 protected:
  // Runs the turret's frame work for `frames` frames (a test world has no update driver).
  void Tick(Turret& turret, int frames = 1) {
    // The world steps before the turret works, so whatever a test has just created gets a world
    // step before the turret first looks at it.
    for (int i = 0; i < frames; ++i) {
      Step();
      turret.TickUpdate();
    }
  }
  // Gives the angle in degrees within the ground plane, since the height difference is dropped.
  // The point must not lie straight above or below the turret, where the flattened direction has
  // no length.
  static float GunAngleTo(const Turret& turret, const glm::vec3& point) {
    glm::vec3 flat = point - turret.transform().Position();
    flat.y = 0.0f;
    return engine::Angle(turret.GlobalRotate().Forward(), flat);
  }
};

TEST_F(TurretTest, TakesATargetAndFiresInTheFirstAlignedFrame) {
  Turret& turret = MakeTurret();
  FakeTarget& target = AddTarget({0, 0, 5});
  Tick(turret);
  EXPECT_EQ(turret.Target(), &target);
  EXPECT_TRUE(target.HaveTarget());
  // The target lies straight ahead along +z, so no turn is needed and the first shot waits for no
  // delay. That shot then sets the delay to its full value.
  EXPECT_EQ(turret.ShotCount(), 1u);
  EXPECT_FLOAT_EQ(turret.CurrentDelay(), settings->DelayShot());
}

TEST_F(TurretTest, GunTurnsAtMostTwoHundredDegreesASecondAndEndsOnTheTarget) {
  // The zone is widened from the fixture's 45 so that it does not keep out a target far to the
  // side.
  Turret& turret = MakeTurret({0, 0, 0}, {1, 1, 1}, 180.0f);
  const glm::vec3 aim{5, 0, 0};  // 90 degrees to the right of the gun
  AddTarget(aim);
  Tick(turret);
  // At 60 frames a second one frame's turn is about 200 / 60 = 3.33 degrees.
  const float step = Turret::kTurnSpeed * engine::Time::SmoothDeltaTime();
  EXPECT_NEAR(GunAngleTo(turret, aim), 90.0f - step, 0.01f);
  EXPECT_EQ(turret.ShotCount(), 0u) << "not aligned yet";
  // Sixty more frames allow some 200 degrees of turning for the 86.7 that are left, so the gun
  // must stop on the target and not swing past it.
  Tick(turret, 60);
  EXPECT_NEAR(GunAngleTo(turret, aim), 0.0f, 0.01f);
  EXPECT_GT(turret.ShotCount(), 0u);
}

struct Alignment {
  const char* name;
  float startDegrees;  // the target's angle off the gun before the frame's turn
  bool reloads;
};
void PrintTo(const Alignment& c, std::ostream* os) { *os << c.name; }

// The base is already a fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class TurretAlignmentTest : public TurretTest, public ::testing::WithParamInterface<Alignment> {};

// The frame's turn comes first; the reload runs when the gun is then within 15 degrees.
TEST_P(TurretAlignmentTest, ReloadRunsOnlyWithinFifteenDegreesAfterTheTurn) {
  Turret& turret = MakeTurret({0, 0, 0}, {1, 1, 1}, 180.0f);
  // The gun starts facing +z, so the sine goes to x and the cosine to z. The distance of 5 stays
  // well inside the range of 10.
  const float r = glm::radians(GetParam().startDegrees);
  const glm::vec3 aim{5 * std::sin(r), 0, 5 * std::cos(r)};
  AddTarget(aim);
  Tick(turret);
  // A shot stands for a running reload, because a fresh turret fires in the first frame in which
  // it may reload.
  EXPECT_EQ(turret.ShotCount() > 0, GetParam().reloads) << "angle after the turn " << GunAngleTo(turret, aim);
}

// With a turn of about 3.33 degrees in the frame, 18 leaves 14.67, inside the limit of 15, while
// 18.5 leaves 15.17, just outside. A change of frame time or turn speed moves this border and
// these two cases with it.
INSTANTIATE_TEST_SUITE_P(Angles, TurretAlignmentTest,
                         ::testing::Values(Alignment{"Straight", 0.0f, true}, Alignment{"TurnsIntoLimit", 18.0f, true},
                                           Alignment{"StaysBeyondLimit", 18.5f, false},
                                           Alignment{"FarOff", 40.0f, false}),
                         [](const ::testing::TestParamInfo<Alignment>& info) { return std::string(info.param.name); });

struct Reload {
  const char* name;
  float delayShot;
  float speedReload;
  int expectedShotsInThreeSeconds;
};
void PrintTo(const Reload& c, std::ostream* os) { *os << c.name; }

class TurretReloadTest : public TurretTest, public ::testing::WithParamInterface<Reload> {};

// One shot at once, then one every DelayShot / SpeedReload seconds of aligned time.
TEST_P(TurretReloadTest, FiresOncePerDelayOverReloadSpeed) {
  // The turret holds the same settings object as the fixture, so this tuning is the one it fires
  // with.
  settings->SetDelayShot(GetParam().delayShot);
  settings->SetSpeedReload(GetParam().speedReload);
  Turret& turret = MakeTurret();
  AddTarget({0, 0, 5});
  Tick(turret, 180);
  // The tolerance of one shot allows for whole frames and rounding, which can push the last shot
  // past the end of the run.
  EXPECT_NEAR(static_cast<double>(turret.ShotCount()), GetParam().expectedShotsInThreeSeconds, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Tuning, TurretReloadTest,
                         ::testing::Values(Reload{"HalfSecond", 0.5f, 1.0f, 7}, Reload{"FastReload", 0.5f, 2.0f, 13},
                                           Reload{"QuarterSecond", 0.25f, 1.0f, 13}),
                         [](const ::testing::TestParamInfo<Reload>& info) { return std::string(info.param.name); });

TEST_F(TurretTest, MuzzlesAreUsedInTurnAndTheCounterGoesOnAcrossLevels) {
  settings->SetDelayShot(0.05f);
  Turret& turret = MakeTurret({0, 0, 0}, {3, 2, 1});
  FakeTarget& target = AddTarget({0, 0, 8});
  // This frame already fires from muzzle 0, which is why the loop expects muzzle shot + 1: the
  // five shots leave from 1, 2, 0, 1 and 2.
  Tick(turret);
  ASSERT_EQ(turret.Target(), &target);
  const auto& muzzles = turret.Levels()[0].PointsSpawnBullet();
  for (int shot = 0; shot < 5; ++shot) {
    turret.Shot();
    // No world step runs between the shots, so a new bullet is still at its muzzle. The whole list
    // is searched because the test does not rely on the order of bullets in the pool.
    const auto flying = Flying(turret);
    const glm::vec3 expected = muzzles[static_cast<size_t>((shot + 1) % 3)]->Position();
    bool found = false;
    for (const Bullet* bullet : flying)
      found = found || glm::distance(bullet->transform().Position(), expected) < 1e-4f;
    EXPECT_TRUE(found) << "shot " << shot + 1 << " leaves from muzzle " << (shot + 1) % 3;
  }
  // Six shots so far; level 1 has two muzzles, so the next shot leaves from its muzzle 0.
  turret.SetLevel(1);
  // The fixture's pools start empty here, so the shot has to add a bullet, and the added one is
  // the last in the list. The muzzle follows from the running count, 6 % 2 = 0; a counter reset by
  // the level change would not be told apart by this shot alone.
  const size_t before = turret.Levels()[1]._poolBullet->Bullets().size();
  turret.Shot();
  const auto& pool = turret.Levels()[1]._poolBullet->Bullets();
  ASSERT_EQ(pool.size(), before + 1) << "the level's own pool fires";
  EXPECT_LT(glm::distance(pool.back()->transform().Position(), turret.Levels()[1].PointsSpawnBullet()[0]->Position()),
            1e-4f);
}

TEST_F(TurretTest, SpreadStaysWithinTheKindsSpreadAndZeroSpreadAimsStraight) {
  Turret& turret = MakeTurret();
  FakeTarget& target = AddTarget({0, 0, 8});
  Tick(turret);
  ASSERT_EQ(turret.Target(), &target);
  // The direction runs from the muzzle and not from the turret's centre, and is normalized to
  // compare with the bullet's direction.
  const glm::vec3 straight = glm::normalize(target.position - turret.Levels()[0].PointsSpawnBullet()[0]->Position());
  turret.Shot();
  for (const Bullet* bullet : Flying(turret)) EXPECT_LT(glm::distance(bullet->DirectionMove(), straight), 1e-5f);

  // The settings are shared and read at the shot, so the turret already built takes on the new
  // spread.
  settings->SetSpread(0.2f);
  float widest = 0;
  for (int i = 0; i < 200; ++i) {
    turret.Shot();
    for (const Bullet* bullet : Flying(turret)) {
      const glm::vec3 off = bullet->DirectionMove() - straight;
      // Each axis has its own bound, so a sideways offset may reach about 0.28 on the diagonal.
      // The small margin covers float rounding.
      EXPECT_LE(std::abs(off.x), 0.2f + 1e-5f);
      EXPECT_LE(std::abs(off.z), 0.2f + 1e-5f);
      EXPECT_NEAR(off.y, 0.0f, 1e-5f) << "no spread in height";
      widest = std::max({widest, std::abs(off.x), std::abs(off.z)});
    }
  }
  // Guards against a spread that is never applied, which would pass the bounds above with offsets
  // near 0.
  EXPECT_GT(widest, 0.1f) << "the spread is used";
}

TEST_F(TurretTest, PoolWithoutAFreeBulletGrowsByOnePerShot) {
  Turret& turret = MakeTurret({0, 0, 0}, {1, 1, 1}, 45.0f, 2);
  AddTarget({0, 0, 8});
  Tick(turret);
  // Kept as a reference, so the sizes below are those of the live pool and not of a copy.
  const auto& pool = turret.Levels()[0]._poolBullet->Bullets();
  ASSERT_EQ(pool.size(), 2u) << "warmed up before the first frame; the first shot took one";
  // The second warmed-up bullet serves this shot. The next two find none free, as no world step
  // lets a bullet finish in between, and each adds one: 3, then 4.
  turret.Shot();
  EXPECT_EQ(pool.size(), 2u);
  turret.Shot();
  EXPECT_EQ(pool.size(), 3u);
  turret.Shot();
  EXPECT_EQ(pool.size(), 4u);
}

TEST_F(TurretTest, TargetAtExactlyTheRangeIsKeptAndBeyondItIsLetGo) {
  Turret& turret = MakeTurret();
  FakeTarget& target = AddTarget({0, 0, 5});
  Tick(turret);
  // The fixture's range is 10, so this is the border itself, which still counts as in range.
  target.position = {0, 0, 10};
  Tick(turret);
  EXPECT_EQ(turret.Target(), &target);
  target.position = {0, 0, 10.01f};
  Tick(turret);
  EXPECT_EQ(turret.Target(), nullptr);
  EXPECT_FALSE(target.HaveTarget()) << "released with SetTarget(false)";
}

TEST_F(TurretTest, TargetWithoutLifeIsLetGo) {
  Turret& turret = MakeTurret();
  FakeTarget& target = AddTarget({0, 0, 5});
  Tick(turret);
  // No death event is raised here, so the turret has to notice by asking the target during its own
  // frame.
  target.life = false;
  Tick(turret);
  EXPECT_EQ(turret.Target(), nullptr);
  EXPECT_FALSE(target.HaveTarget());
}

TEST_F(TurretTest, DyingTargetIsForgottenAndTheTurretSearchesAgainNextFrame) {
  Turret& turret = MakeTurret();
  FakeTarget& first = AddTarget({0, 0, 5});
  FakeTarget& second = AddTarget({0, 0, 6});
  Tick(turret);
  ASSERT_EQ(turret.Target(), &first);
  // Life is taken before the event, so the search in the next frame cannot choose this target
  // again although it is the nearer one.
  first.life = false;
  first.onDead.Invoke(first);
  EXPECT_EQ(turret.Target(), nullptr);
  Tick(turret);
  EXPECT_EQ(turret.Target(), &second);
  // A listener left on the first target would now make the turret drop the second.
  first.onDead.Invoke(first);
  EXPECT_EQ(turret.Target(), &second) << "no longer listening to the first target";
}

TEST_F(TurretTest, DisabledTurretReleasesItsTargetSoAnotherCanTakeIt) {
  Turret& turret = MakeTurret();
  Turret& other = MakeTurret({1, 0, 0});
  FakeTarget& target = AddTarget({0, 0, 5});
  Tick(turret);
  ASSERT_EQ(turret.Target(), &target);

  turret.SetEnabled(false);
  EXPECT_EQ(turret.Target(), nullptr);
  EXPECT_FALSE(target.HaveTarget()) << "a disabled turret must not keep the zombie marked as held";
  // Calls only the frame work, without a world step, to show that the target is free at once.
  other.TickUpdate();
  EXPECT_EQ(other.Target(), &target);
  // The death event reaches the turret that holds the target now, so taking it over included
  // listening to it.
  target.onDead.Invoke(target);
  EXPECT_EQ(other.Target(), nullptr);
}

TEST_F(TurretTest, UpgradePauseStopsTurningAndReloadingButKeepsTheTarget) {
  Turret& turret = MakeTurret({0, 0, 0}, {1, 1, 1}, 180.0f);
  int upgrades = 0;
  turret.OnUpgrade.AddListener([&] { ++upgrades; });
  // The target stands 45 degrees to the side, so one frame leaves the gun in the middle of its
  // turn, with some 41.7 degrees to go and no shot fired.
  FakeTarget& target = AddTarget({5, 0, 5});
  Tick(turret);
  const glm::quat before = turret.GlobalRotate().Rotation();
  const std::uint64_t shots = turret.ShotCount();

  turret.UnlockLevel();
  EXPECT_EQ(upgrades, 1);
  EXPECT_EQ(turret.Level(), 1);
  EXPECT_EQ(turret.Data()->Level, 1);
  // Without the pause, 30 frames would allow about 100 degrees of turning, so an unchanged
  // rotation cannot be chance.
  Tick(turret, 30);
  EXPECT_TRUE(engine::QuatEquals(turret.GlobalRotate().Rotation(), before));
  EXPECT_EQ(turret.ShotCount(), shots);
  EXPECT_EQ(turret.Target(), &target);
  EXPECT_TRUE(target.HaveTarget());

  // This message ends the pause. The gun then needs about 8 or 9 frames to come within 15 degrees,
  // which leaves the rest of the 30 for firing.
  turret.gameObject().SendMessage(Turret::kCompleteUpgradeMessage);
  Tick(turret, 30);
  EXPECT_GT(turret.ShotCount(), shots);
}

TEST_F(TurretTest, UnlockAtTheLastLevelChangesNothingAndRaisesNoEvent) {
  Turret& turret = MakeTurret();
  int upgrades = 0;
  turret.OnUpgrade.AddListener([&] { ++upgrades; });
  // Three levels make 2 the last index. Setting a level directly raises no upgrade event either,
  // since the count below stays 0.
  turret.SetLevel(2);
  EXPECT_FALSE(turret.HaveUnlock());
  turret.UnlockLevel();
  EXPECT_EQ(turret.Level(), 2);
  EXPECT_EQ(upgrades, 0);
  // The refused unlock must not begin an upgrade pause, which would leave the turret idle.
  EXPECT_TRUE(turret.HaveCompleteUpgrade());
}

TEST_F(TurretTest, LevelShowsExactlyItsOwnModelAndWritesTheSharedRecord) {
  Turret& turret = MakeTurret();
  auto record =
      std::make_shared<TurretData>(TurretData{.turretType = TurretType::HumanTurret, .idPoint = 4, .Level = 2});
  turret.SetData(record);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(turret.Levels()[static_cast<size_t>(i)]._model->ActiveSelf(), i == 2);
  // The turret keeps the very record it was given, so the change is visible through the test's own
  // pointer.
  turret.SetLevel(1);
  EXPECT_EQ(record->Level, 1) << "the upgrade manager's record sees the level";
  EXPECT_TRUE(turret.Levels()[1]._model->ActiveSelf());
  EXPECT_FALSE(turret.Levels()[2]._model->ActiveSelf());
}

TEST_F(TurretTest, SavedLevelBeyondTheTemplatesLevelsIsAClearErrorAndChangesNothing) {
  Turret& turret = MakeTurret();
  // Level 1 differs from the starting level 0, so a turret that was reset by the refused record
  // would be noticed.
  turret.SetLevel(1);
  auto record =
      std::make_shared<TurretData>(TurretData{.turretType = TurretType::HumanTurret, .idPoint = 0, .Level = 3});
  // A plain try block is used because the message is checked as well as the type. Level 3 is the
  // first one out of range for a turret with three levels.
  try {
    turret.SetData(record);
    FAIL() << "a level the template does not have was accepted";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("Level"), std::string::npos) << e.what();
  }
  // The check has to come before the record is stored, or the turret would be left with a level it
  // cannot show.
  EXPECT_NE(turret.Data(), record);
  EXPECT_EQ(turret.Level(), 1);
  EXPECT_THROW(turret.SetLevel(-1), std::out_of_range);
  EXPECT_THROW(turret.SetData(nullptr), std::invalid_argument);
  auto otherKind =
      std::make_shared<TurretData>(TurretData{.turretType = TurretType::GunTurret, .idPoint = 0, .Level = 0});
  // The record's level 0 is valid here, so only its kind can be the cause of the refusal.
  EXPECT_THROW(turret.SetData(otherKind), std::invalid_argument) << "a gun record on a hero turret";
  EXPECT_EQ(turret.Level(), 1);
}

TEST_F(TurretTest, LevelWithoutMuzzlesOrPoolIsRefusedWhenTheTemplateIsBuilt) {
  Turret& turret = MakeTurret();
  // Each level borrows the other part from level 0, so exactly one requirement is broken at a
  // time.
  TurretLevel noMuzzle;
  noMuzzle._poolBullet = turret.Levels()[0]._poolBullet;
  EXPECT_THROW(turret.AddLevel(noMuzzle), std::invalid_argument);
  TurretLevel noPool;
  noPool._pointSpawnBullet = turret.Levels()[0]._pointSpawnBullet;
  EXPECT_THROW(turret.AddLevel(noPool), std::invalid_argument);
  // MaxLevel counts the levels and is not the last index, which is 2. A refused level must not be
  // counted.
  EXPECT_EQ(turret.MaxLevel(), 3);
}

TEST_F(TurretTest, TurretWithoutATargetManagerStaysIdle) {
  // The manager goes before the turret is built, so the turret has none from its first frame on.
  // The fixture's pointer to it must not be used afterwards.
  engine::Destroy(manager->gameObject());
  Step();
  Turret& turret = MakeTurret();
  AddTarget({0, 0, 5});
  Tick(turret, 5);
  EXPECT_EQ(turret.Target(), nullptr);
  EXPECT_EQ(turret.ShotCount(), 0u);
}

}  // namespace
}  // namespace game
