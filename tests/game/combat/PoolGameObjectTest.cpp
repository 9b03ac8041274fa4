// Tests of the object pool and self-hiding effects: first inactive object in list order,
// growth by one when all are busy, the own-active-flag rule, and an effect that hands its
// object back when it ends.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/ParticleController.h"
#include "game/combat/PoolGameObject.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

const engine::TemplateRef kItem("PoolTestItem");
const engine::TemplateRef kEffect("PoolTestEffect");

class PoolGameObjectTest : public engine::testing::TestWorld {
 protected:
  // Both templates are factories that build a new object on each call, so every object a pool
  // creates is separate. They are registered before a test body runs, because the pools there ask
  // for them by reference.
  PoolGameObjectTest() {
    engine::Templates::Register(kItem.Name(),
                                []() -> engine::GameObject& { return engine::GameObject::Create("Item"); });
    engine::Templates::Register(kEffect.Name(), []() -> engine::GameObject& {
      engine::GameObject& root = engine::GameObject::Create("Effect");
      engine::ParticleSystem& particles = root.AddComponent<engine::ParticleSystem>();
      // The effect is kept short and does not loop, so it can end within the steps its test
      // allows. With play-on-awake off, the test's IsPlaying check passes only if something other
      // than that setting starts the system.
      particles.main().duration = 0.1f;
      particles.main().loop = false;
      particles.main().startLifetime = 0.1f;
      particles.main().playOnAwake = false;
      root.AddComponent<ParticleController>();
      return root;
    });
    content = &engine::GameObject::Create("Content");
  }

  // Parent given to every pool in these tests; switching it off changes hierarchy activity without
  // touching the objects' own flags.
  engine::GameObject* content = nullptr;
};

TEST_F(PoolGameObjectTest, WarmUpMakesInactiveChildrenOfTheContent) {
  PoolGameObject pool(kItem, &content->transform(), 3);
  ASSERT_EQ(pool.Objects().size(), 3u);
  for (const auto& object : pool.Objects()) {
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(object->transform().Parent(), &content->transform());
  }
}

TEST_F(PoolGameObjectTest, EmptyPoolCreatesOnTheFirstRequest) {
  PoolGameObject pool(kItem, &content->transform(), 0);
  // With a warm-up of 0 there is nothing to reuse, so this request has to create the object, keep
  // it in the list and hand it out active.
  engine::GameObject& object = pool.GetFreeObject();
  EXPECT_TRUE(object.ActiveSelf());
  EXPECT_EQ(pool.Objects().size(), 1u);
}

TEST_F(PoolGameObjectTest, TwoRequestsWithOneInactiveGetItAndANewOne) {
  PoolGameObject pool(kItem, &content->transform(), 1);
  engine::GameObject& first = pool.GetFreeObject();
  engine::GameObject& second = pool.GetFreeObject();
  EXPECT_EQ(&first, pool.Objects()[0].Get());
  // The first request took the only inactive object, so the new one is appended at index 1 and the
  // warmed one keeps index 0.
  EXPECT_EQ(&second, pool.Objects()[1].Get());
  EXPECT_TRUE(second.ActiveSelf());
}

TEST_F(PoolGameObjectTest, HandsOutTheFirstInactiveInListOrderAndNeverShrinks) {
  PoolGameObject pool(kItem, &content->transform(), 3);
  for (int i = 0; i < 3; ++i) static_cast<void>(pool.GetFreeObject());
  // Objects are switched off in the order 2, then 0, while 1 stays busy. A pool that reused the
  // earliest released object would return 2 first; list order gives 0, then 2.
  pool.Objects()[2]->SetActive(false);
  pool.Objects()[0]->SetActive(false);
  EXPECT_EQ(&pool.GetFreeObject(), pool.Objects()[0].Get());
  EXPECT_EQ(&pool.GetFreeObject(), pool.Objects()[2].Get());
  EXPECT_EQ(pool.Objects().size(), 3u);
  for (const auto& object : pool.Objects()) object->SetActive(false);
  // A step with every object inactive gives the pool a chance to trim itself; the size must still
  // be 3.
  Step();
  EXPECT_EQ(pool.Objects().size(), 3u);
}

TEST_F(PoolGameObjectTest, ObjectSwitchedOnUnderAnInactiveParentCountsAsBusy) {
  PoolGameObject pool(kItem, &content->transform(), 1);
  // Under an inactive parent an object is never active in the hierarchy, even with its own flag
  // on. A pool that judged by hierarchy would see the first object as free and hand it out twice.
  content->SetActive(false);
  engine::GameObject& first = pool.GetFreeObject();
  EXPECT_FALSE(first.ActiveInHierarchy());
  engine::GameObject& second = pool.GetFreeObject();
  EXPECT_NE(&first, &second);
  EXPECT_EQ(pool.Objects().size(), 2u);
}

TEST_F(PoolGameObjectTest, EffectHidesItselfWhenItEndsAndIsReused) {
  PoolGameObject pool(kEffect, &content->transform(), 1);
  engine::GameObject& effect = pool.GetFreeObject();
  ASSERT_TRUE(effect.GetComponent<engine::ParticleSystem>()->IsPlaying());
  // The loop stops as soon as the effect hides itself. The cap of 120 steps makes an effect that
  // never ends fail the next check instead of hanging the test.
  for (int i = 0; i < 120 && effect.ActiveSelf(); ++i) Step();
  EXPECT_FALSE(effect.ActiveSelf()) << "the effect should have handed its object back";
  EXPECT_EQ(&pool.GetFreeObject(), &effect);
  EXPECT_EQ(pool.Objects().size(), 1u);
}

}  // namespace
}  // namespace game
