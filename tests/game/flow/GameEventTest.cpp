// Tests of the game's event hubs: the current level and its replay, the live-target registry
// and its replay, and raises whose listeners unsubscribe or throw.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "game/combat/ITarget.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEvent.h"

namespace game {
namespace {

// Listeners written as lambdas record what the static hubs of GameEvent raise, and the tests
// compare those records with the hub's stored level and target list. The hubs outlive a single
// test, so the fixture resets them on both sides of each one. Targets are plain fakes told apart
// by address, which is why the tests compare pointers.
class FakeTarget : public ITarget {
 public:
  engine::Event<ITarget&>& OnDead() override { return _onDead; }
  glm::vec3 WorldTransform() const override { return {}; }
  bool HaveLife() const override { return true; }
  bool HaveTarget() const override { return _held; }
  void SetHaveTarget(bool value) override { _held = value; }
  void SetTarget(bool state) override { _held = state; }
  int Priority() const override { return 1; }
  void Damage(Bullet&) override {}

 private:
  engine::Event<ITarget&> _onDead;
  bool _held = false;
};

class GameEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
  }
  // Listeners capture locals of the test body by reference, and those are gone by now, so none may
  // stay subscribed.
  void TearDown() override {
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
  }
};

TEST_F(GameEventTest, LevelListenerAddedBeforeAnyPublicationHearsZero) {
  std::vector<int> heard;
  // The new listener is called during the add with the start value 0, before any publication, and
  // again for the publication of 3.
  GameEvent::AddListenerUpdateLevel([&](int level) { heard.push_back(level); });
  EXPECT_EQ(heard, std::vector<int>{0});
  GameEvent::UpdateCurrentLevel(3);
  EXPECT_EQ(heard, (std::vector<int>{0, 3}));
}

TEST_F(GameEventTest, LevelIsStoredBeforeListenersRun) {
  int seen = -1;
  // Subscribing straight to the event skips the replay, so the value seen can come only from the
  // raise. Were the level stored after the listeners ran, this would read the old one.
  GameEvent::OnUpdateCurrentLevel += [&](int) { seen = GameEvent::CurrentGameLevel(); };
  GameEvent::UpdateCurrentLevel(5);
  EXPECT_EQ(seen, 5);
  // A late listener hears the last publication, not the start value.
  std::vector<int> late;
  GameEvent::AddListenerUpdateLevel([&](int level) { late.push_back(level); });
  EXPECT_EQ(late, std::vector<int>{5});
}

TEST_F(GameEventTest, EmptyLevelListenerIsNeitherSubscribedNorCalled) {
  // The returned token converts to false when nothing was subscribed.
  EXPECT_FALSE(GameEvent::AddListenerUpdateLevel(nullptr));
  EXPECT_EQ(GameEvent::OnUpdateCurrentLevel.Count(), 0u);
}

TEST_F(GameEventTest, SpawningATargetTwiceRegistersItOnceAndRaisesTwice) {
  FakeTarget target;
  int raised = 0;
  GameEvent::OnSpawnTarget += [&](ITarget& t) { raised += &t == &target ? 1 : 0; };
  GameEvent::SpawnTarget(target);
  GameEvent::SpawnTarget(target);
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(GameEvent::Targets(), std::vector<ITarget*>{&target});
}

TEST_F(GameEventTest, DestroyingAnUnregisteredTargetStillRaises) {
  FakeTarget listed;
  FakeTarget stranger;
  GameEvent::SpawnTarget(listed);
  std::vector<ITarget*> gone;
  GameEvent::OnDispawnTarget += [&](ITarget& t) { gone.push_back(&t); };
  // A target that was never spawned leaves the registry as it was, yet listeners still hear of it.
  GameEvent::DestroyTarget(stranger);
  EXPECT_EQ(GameEvent::Targets(), std::vector<ITarget*>{&listed});
  GameEvent::DestroyTarget(listed);
  EXPECT_TRUE(GameEvent::Targets().empty());
  EXPECT_EQ(gone, (std::vector<ITarget*>{&stranger, &listed}));
}

TEST_F(GameEventTest, TargetReplayCallsTheNewListenerForEachTargetInOrderBeforeReturning) {
  std::vector<ITarget*> replayed;
  GameEvent::AddListenerSpawnTarget([&](ITarget& t) { replayed.push_back(&t); });
  EXPECT_TRUE(replayed.empty());

  FakeTarget a;
  FakeTarget b;
  FakeTarget c;
  GameEvent::SpawnTarget(a);
  GameEvent::SpawnTarget(b);
  GameEvent::SpawnTarget(c);
  GameEvent::DestroyTarget(b);
  // Spawning b again after its removal puts it at the end, so the replay order is a, c, b.
  GameEvent::SpawnTarget(b);
  // Dropping the records of the ordinary raises means that anything found here later could come
  // only from the replay.
  replayed.clear();
  std::vector<ITarget*> second;
  GameEvent::AddListenerSpawnTarget([&](ITarget& t) { second.push_back(&t); });
  EXPECT_EQ(second, (std::vector<ITarget*>{&a, &c, &b}));
  EXPECT_TRUE(replayed.empty()) << "the replay reaches only the new listener";
}

TEST_F(GameEventTest, ListenerRemovingItselfLetsTheRestOfTheRaiseRun) {
  std::vector<int> calls;
  // The token is declared first because the listener captures it by reference; it is filled when
  // Add returns, before the first raise reads it.
  engine::ListenerToken self;
  self = GameEvent::OnUpdateProgressLevel.Add([&](float) {
    calls.push_back(1);
    // Removing an entry during the raise must not skip the next listener: the first raise gives 1
    // and 2, the second only 2.
    GameEvent::OnUpdateProgressLevel.Remove(self);
  });
  GameEvent::OnUpdateProgressLevel += [&](float) { calls.push_back(2); };
  GameEvent::UpdateProgressLevel(0.5f);
  GameEvent::UpdateProgressLevel(0.6f);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(GameEventTest, ThrowingListenerEndsTheRaiseAndReachesTheRaiser) {
  int later = 0;
  // The exception is not caught per listener, so the one added after it is not reached and the
  // caller of CompleteTrainLevel has to deal with it.
  GameEvent::OnCompleteTrainLevel += [] { throw std::runtime_error("listener failed"); };
  GameEvent::OnCompleteTrainLevel += [&] { ++later; };
  EXPECT_THROW(GameEvent::CompleteTrainLevel(), std::runtime_error);
  EXPECT_EQ(later, 0);
}

}  // namespace
}  // namespace game
