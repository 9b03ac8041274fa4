// Tests of a dollar icon's phases and of the icon pool: the launch goes straight on to the
// flight, the arrival at exactly 0.9 with its progress back at 0, progress in other phases
// only stored, values outside the enumeration, and the pool's order and growth.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/economy/DollarObject.h"
#include "game/economy/DollarPool.h"
#include "game/flow/GameEvent.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using State = DollarObject::DollarState;

// The pool fixture registers its icon under this name and hands the same reference to the pool as
// its prefab.
const engine::TemplateRef kIcon("DollarObjectTestIcon");

// Holds one icon and a journal of the spawn and destroy events it raises, each with the progress
// at that moment.
class DollarObjectTest : public engine::testing::TestWorld {
 protected:
  DollarObjectTest() {
    // The events are static and outlive a test, so listeners left by an earlier one are dropped
    // before new ones are added.
    GameEvent::ResetForTests();
    icon = &engine::GameObject::Create("Icon").AddComponent<DollarObject>();
    GameEvent::OnSpawnDollar.Add(
        [this](DollarObject& d) { journal.push_back("spawn@" + std::to_string(d.CurrentProgress())); });
    // Records the active flag too, because listeners are meant to find the icon already hidden
    // when it arrives.
    GameEvent::OnDestroyDollar.Add([this](DollarObject& d) {
      journal.push_back("destroy@" + std::to_string(d.CurrentProgress()) +
                        (d.gameObject().ActiveSelf() ? "" : "(inactive)"));
    });
  }
  ~DollarObjectTest() override {
    // The world goes first, while the events its objects may use still have their listeners. The
    // reset then removes the lambdas that captured this fixture before it is gone.
    world.reset();
    GameEvent::ResetForTests();
  }

  DollarObject* icon = nullptr;
  std::vector<std::string> journal;
};

TEST_F(DollarObjectTest, SpawnResetsAnnouncesAndGoesOnToMove) {
  // Starts in mid-flight at 0.5, below the arrival threshold, so the return to 0 at launch can be
  // seen.
  icon->SetCurrentState(State::Move);
  icon->SetCurrentProgress(0.5f);
  // Starts from a value the handler must overwrite; if the event never came, the check below would
  // fail.
  State seenBySpawn = State::Destroy;
  GameEvent::OnSpawnDollar.Add([&](DollarObject& d) { seenBySpawn = d.CurrentState(); });
  icon->SetCurrentState(State::Spawn);
  EXPECT_EQ(journal, std::vector<std::string>{"spawn@0.000000"});
  // Listeners run while the icon is still in Spawn; the step to Move follows after they return.
  EXPECT_EQ(seenBySpawn, State::Spawn);
  EXPECT_EQ(icon->CurrentState(), State::Move);
}

TEST_F(DollarObjectTest, SetPositionPlacesThenLaunches) {
  // Captured inside the event, which proves that the position is in place before the launch is
  // announced and not merely afterwards.
  glm::vec3 seenAt(0.0f);
  GameEvent::OnSpawnDollar.Add([&](DollarObject& d) { seenAt = d.transform().Position(); });
  icon->SetPosition({320, 200, 12});
  EXPECT_EQ(seenAt, glm::vec3(320, 200, 12));
  EXPECT_EQ(icon->CurrentState(), State::Move);
}

struct ProgressCase {
  const char* name;
  State state;
  float progress;
  State expectedState;
  float expectedProgress;
  std::vector<std::string> events;
};

class DollarObjectProgressTest : public DollarObjectTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(DollarObjectProgressTest, ArrivesOnlyWhileFlyingAndFromPointNine) {
  const ProgressCase& c = GetParam();
  icon->SetCurrentState(c.state);
  // Entering the start phase can raise events of its own; only those caused by the progress value
  // are compared.
  journal.clear();
  icon->SetCurrentProgress(c.progress);
  EXPECT_EQ(icon->CurrentState(), c.expectedState);
  EXPECT_FLOAT_EQ(icon->CurrentProgress(), c.expectedProgress);
  EXPECT_EQ(journal, c.events);
}

// 0.9 itself already counts as arrival: the icon switches to Destroy, hides, puts its progress
// back to 0 and then announces it. 0.89 is stored and the flight goes on. In Destroy even 2.0 is
// only stored, so an icon that has arrived does not announce itself twice.
INSTANTIATE_TEST_SUITE_P(
    Dollar, DollarObjectProgressTest,
    ::testing::Values(
        ProgressCase{"MoveAtExactlyPointNine", State::Move, 0.9f, State::Destroy, 0.0f, {"destroy@0.000000(inactive)"}},
        ProgressCase{"MoveJustBelow", State::Move, 0.89f, State::Move, 0.89f, {}},
        ProgressCase{"DestroyOnlyStores", State::Destroy, 2.0f, State::Destroy, 2.0f, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DollarObjectTest, ValuesOutsideTheEnumerationAreOutOfRange) {
  EXPECT_THROW(icon->SetCurrentState(static_cast<State>(3)), std::out_of_range);
  // The second call throws because the refused value stays stored as the current state.
  EXPECT_THROW(icon->SetCurrentProgress(0.1f), std::out_of_range);
  EXPECT_TRUE(journal.empty());
}

class DollarPoolTest : public engine::testing::TestWorld {
 protected:
  DollarPoolTest() {
    GameEvent::ResetForTests();
    engine::Templates::Register(kIcon.Name(), []() -> engine::GameObject& {
      engine::GameObject& root = engine::GameObject::Create("Icon");
      root.AddComponent<DollarObject>();
      return root;
    });
    content = &engine::GameObject::Create("Content");
    engine::GameObject& go = engine::GameObject::Create("DollarPool");
    // Kept inactive while the size, prefab and content are set, since the pool fills itself on
    // activation and needs all three by then.
    go.SetActive(false);
    pool = &go.AddComponent<DollarPool>();
    pool->SetStartSize(3);
    pool->SetPrefab(kIcon);
    pool->SetContent(&content->transform());
    go.SetActive(true);
  }
  ~DollarPoolTest() override {
    world.reset();
    GameEvent::ResetForTests();
  }

  engine::GameObject* content = nullptr;
  DollarPool* pool = nullptr;
};

TEST_F(DollarPoolTest, CreationMakesTheStartSizeOfInactiveIconsUnderTheContent) {
  ASSERT_EQ(pool->Objects().size(), 3u);
  for (const auto& icon : pool->Objects()) {
    EXPECT_FALSE(icon->gameObject().ActiveSelf());
    EXPECT_EQ(icon->transform().Parent(), &content->transform());
  }
}

TEST_F(DollarPoolTest, FreeIconsComeInListOrderAndTheLastBusyOneMakesANewOne) {
  DollarObject& first = pool->GetFreeDollar();
  EXPECT_EQ(&first, pool->Objects()[0].Get());
  EXPECT_FALSE(first.gameObject().ActiveSelf()) << "returned still inactive";
  // Asking does not reserve: a caller that does not activate the icon gets the same one again.
  EXPECT_EQ(&pool->GetFreeDollar(), &first) << "not busy until the caller activates it";
  // With every icon busy except the middle one, the search has to skip index 0 and return index 1.
  for (const auto& icon : pool->Objects()) icon->gameObject().SetActive(true);
  pool->Objects()[1]->gameObject().SetActive(false);
  EXPECT_EQ(&pool->GetFreeDollar(), pool->Objects()[1].Get());
  pool->Objects()[1]->gameObject().SetActive(true);
  // All three are busy now, so the pool appends a fourth at the end of its list and returns it
  // inactive like the others.
  DollarObject& fresh = pool->GetFreeDollar();
  ASSERT_EQ(pool->Objects().size(), 4u);
  EXPECT_EQ(&fresh, pool->Objects()[3].Get());
  EXPECT_FALSE(fresh.gameObject().ActiveSelf());
}

TEST_F(DollarPoolTest, LoadPoolMakesAnotherStartSize) {
  // Activation already made 3 icons; a further call adds 3 more and keeps the old ones.
  pool->LoadPool();
  EXPECT_EQ(pool->Objects().size(), 6u);
}

}  // namespace
}  // namespace game
