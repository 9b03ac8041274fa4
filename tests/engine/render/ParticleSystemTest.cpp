// ParticleSystem: emission during the update (at the emitter's position then), bursts and
// rate, the end of a non-looping effect and its stop actions on pooled objects.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Like the game's self-hiding effect: counts stop callbacks and optionally hides its object.
class StopProbe : public Behaviour {
 public:
  void OnParticleSystemStopped() override {
    ++stops;
    if (hideOnStop) gameObject().SetActive(false);
  }
  int stops = 0;
  bool hideOnStop = true;
};

class ParticleSystemTest : public testing::TestWorld {
 protected:
  // A one-shot puff: a burst of 5 at time 0, 0.5 s cycle, particles living 0.2 s.
  ParticleSystem& MakePuff(GameObject& go, ParticleSystemStopAction action) {
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.main().loop = false;
    ps.main().duration = 0.5f;
    ps.main().startLifetime = 0.2f;
    ps.main().startSpeed = 0.0f;
    ps.main().stopAction = action;
    ps.emission().rateOverTime = 0;
    ps.emission().bursts = {{0.0f, 5}};
    ps.shape().enabled = false;
    return ps;
  }
};

TEST_F(ParticleSystemTest, StopActionDisableHidesThePooledObjectAndReactivationReplays) {
  GameObject& go = GameObject::Create("Puff");
  go.SetActive(false);  // pooled
  ParticleSystem& ps = MakePuff(go, ParticleSystemStopAction::Disable);
  go.SetActive(true);
  EXPECT_TRUE(ps.IsPlaying());
  EXPECT_EQ(ps.particleCount(), 0) << "Play never emits by itself";
  Step();
  EXPECT_EQ(ps.particleCount(), 5);
  Step(30);  // 0.52 s: the cycle is over and every particle died
  EXPECT_FALSE(go.ActiveSelf());
  EXPECT_FALSE(ps.IsAlive());

  go.SetActive(true);  // handed out by the pool again
  Step();
  EXPECT_EQ(ps.particleCount(), 5) << "plays again from time 0";
  Step(40);
  EXPECT_FALSE(go.ActiveSelf());
}

TEST_F(ParticleSystemTest, CallbackStopActionIsDeliveredOnceToEveryComponent) {
  GameObject& go = GameObject::Create("Puff");
  MakePuff(go, ParticleSystemStopAction::Callback);
  auto& hider = go.AddComponent<StopProbe>();
  auto& watcher = go.AddComponent<StopProbe>();
  watcher.hideOnStop = false;
  hider.hideOnStop = false;
  Step(120);
  EXPECT_EQ(hider.stops, 1);
  EXPECT_EQ(watcher.stops, 1);
  EXPECT_TRUE(go.ActiveSelf());

  // The self-hiding kind: the callback deactivates its object, once.
  GameObject& other = GameObject::Create("Puff2");
  MakePuff(other, ParticleSystemStopAction::Callback);
  auto& self = other.AddComponent<StopProbe>();
  Step(120);
  EXPECT_EQ(self.stops, 1);
  EXPECT_FALSE(other.ActiveSelf());
}

TEST_F(ParticleSystemTest, DestroyStopActionDestroysTheObject) {
  GameObject& go = GameObject::Create("Puff");
  MakePuff(go, ParticleSystemStopAction::Destroy);
  Ref<GameObject> ref(go);
  Step(60);
  EXPECT_FALSE(ref);
}

TEST_F(ParticleSystemTest, ParticlesAreBornWhereTheEmitterIsAtUpdateTime) {
  for (auto space : {ParticleSystemSimulationSpace::Local, ParticleSystemSimulationSpace::World}) {
    SCOPED_TRACE(space == ParticleSystemSimulationSpace::Local ? "local" : "world");
    GameObject& go = GameObject::Create("Sparkle");
    go.SetActive(false);
    ParticleSystem& ps = MakePuff(go, ParticleSystemStopAction::None);
    ps.main().simulationSpace = space;
    // Taken from the pool, then placed: the placement must count.
    go.SetActive(true);
    go.transform().SetPosition({5, 1, -2});
    Step();
    ASSERT_EQ(ps.particleCount(), 5);
    for (const Particle& p : ps.Particles()) {
      const glm::vec3 w = ps.WorldPosition(p);
      EXPECT_NEAR(glm::distance(w, glm::vec3(5, 1, -2)), 0.0f, 1e-5f);
    }
    // Moving the emitter carries local particles along and leaves world ones behind.
    go.transform().SetPosition({0, 0, 0});
    const glm::vec3 after = ps.WorldPosition(ps.Particles()[0]);
    const bool followed = glm::distance(after, glm::vec3(0)) < 1e-5f;
    EXPECT_EQ(followed, space == ParticleSystemSimulationSpace::Local);
  }
}

TEST_F(ParticleSystemTest, RateAndBurstsRepeatEveryLoopAndStopLetsParticlesPlayOut) {
  GameObject& go = GameObject::Create("Smoke");
  auto& ps = go.AddComponent<ParticleSystem>();
  ps.main().loop = true;
  ps.main().duration = 1.0f;
  ps.main().startLifetime = 100.0f;
  ps.emission().rateOverTime = 10;
  ps.emission().bursts = {{0.5f, 3}};
  ps.Simulate(0.25f);
  EXPECT_EQ(ps.particleCount(), 2);  // 2.5 by rate, the half carried over
  ps.Simulate(2.0f);                 // spans the burst at 0.5 and at 1.5, ends at 0.25 of the third loop
  EXPECT_EQ(ps.particleCount(), 22 + 6);

  ps.Stop();
  EXPECT_FALSE(ps.IsEmitting());
  EXPECT_TRUE(ps.IsAlive());
  ps.Simulate(1.0f);
  EXPECT_EQ(ps.particleCount(), 28) << "no emission after Stop";
  ps.main().maxParticles = 30;
  ps.Play();
  ps.Simulate(1.0f);
  EXPECT_EQ(ps.particleCount(), 30) << "maxParticles caps the count";
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0);
  ps.Simulate(0.1f);
  EXPECT_FALSE(ps.IsPlaying());
}

}  // namespace
}  // namespace engine
