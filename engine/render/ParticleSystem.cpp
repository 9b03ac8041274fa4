// ParticleSystem: emission (rate with a carried fraction, bursts per cycle), the particle
// step and the stop action. Depends on engine/core Random, Transform, World, Time.
// Main thread only.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystemUpdater.h"
#include "engine/render/RenderWorld.h"

namespace engine {
namespace {

// Runs a particle effect as a small state machine: Stopped, Emitting, Finishing and back to
// Stopped. Enabling registers the system for updates and drawing, and Restart or Play only sets
// the state; particles appear in the next Simulate. Each Simulate moves the old particles, drops
// the expired ones, lets EmitForInterval work out how many are due and Emit create them, and calls
// Finish once emission has ended and none are left. Positions and velocities are kept in the
// simulation space, so Emit, the gravity step and WorldPosition must agree on it.
const glm::vec3 kGravity(0.0f, -9.81f, 0.0f);

}  // namespace

// A constant range returns its value without drawing a random number.
float ParticleRange::Pick() const { return min == max ? min : Random::Range(min, max); }

void ParticleSystem::OnEnable() {
  World::Current().System<ParticleSystemUpdater>().Register(*this);
  World::Current().System<RenderWorld>().Register(*this);
  if (_main.playOnAwake) Restart();
}

void ParticleSystem::OnDisable() {
  World& world = World::Current();
  // The lookups may find nothing, in which case there is no list to leave.
  if (auto* u = world.FindSystem<ParticleSystemUpdater>()) u->Unregister(*this);
  if (auto* rw = world.FindSystem<RenderWorld>()) rw->Unregister(*this);
  // A switched-off effect is gone, not paused: the next enable starts it over.
  _state = State::Stopped;
  // Simulate returns early only when the system is stopped and also empty, so leftover particles
  // would otherwise go on ageing.
  _particles.clear();
}

void ParticleSystem::Restart() {
  _particles.clear();
  _time = 0;
  _rateCarry = 0;
  _state = State::Emitting;
}

void ParticleSystem::Play() {
  if (_state == State::Emitting) return;
  if (_state == State::Finishing && _main.loop) {
    _state = State::Emitting;  // resume a stopped loop where it was
    return;
  }
  if (_state == State::Stopped) Restart();
}

void ParticleSystem::Stop(bool clear) {
  if (clear) _particles.clear();
  // Only the state changes here; the next Simulate that finds no particles left runs the stop
  // action, even after a clear.
  if (_state == State::Emitting) _state = State::Finishing;
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
  if (_main.simulationSpace == ParticleSystemSimulationSpace::World) return particle.position;
  const Transform& t = transform();
  // Only position and rotation are applied, not scale, matching how Emit places particles in world
  // space.
  return t.Position() + t.Rotation() * particle.position;
}

void ParticleSystem::Emit(int count) {
  // Births beyond the limit are dropped, not postponed: with 990 alive, a limit of 1000 and 50
  // requested, 10 are born. The result is negative when the limit was lowered below the live
  // count, hence the test that follows.
  count = std::min(count, _main.maxParticles - static_cast<int>(_particles.size()));
  if (count <= 0) return;
  const Transform& t = transform();
  const bool world = _main.simulationSpace == ParticleSystemSimulationSpace::World;
  const glm::vec3 origin = t.Position();
  const glm::quat rotation = t.Rotation();
  for (int i = 0; i < count; ++i) {
    // With the shape off, particles start at the emitter and fly along its +Z axis.
    glm::vec3 offset(0), direction(0, 0, 1);
    if (_shape.enabled && _shape.shapeType == ParticleSystemShapeType::Sphere) {
      offset = Random::InsideUnitSphere() * _shape.radius;
      const float len = glm::length(offset);
      // A point almost at the centre has no usable direction, so another random one is taken; the
      // small z nudge keeps a zero vector out of normalize.
      direction = len > 1e-6f ? offset / len : glm::normalize(Random::InsideUnitSphere() + glm::vec3(0, 0, 1e-3f));
    } else if (_shape.enabled) {
      // A point on the base disc; its direction leans outwards in proportion to its distance.
      const float around = Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
      // The square root spreads points evenly over the disc's area: a value of 0.25 gives half the
      // radius, and that inner circle holds a quarter of the area.
      const float spread = std::sqrt(Random::Value());
      offset = glm::vec3(std::cos(around), std::sin(around), 0) * (spread * _shape.radius);
      // At an angle of 25 degrees, a particle on the rim leans by 25 and one halfway out by 12.5.
      const float lean = glm::radians(_shape.angle) * spread;
      direction = {std::cos(around) * std::sin(lean), std::sin(around) * std::sin(lean), std::cos(lean)};
    }
    Particle p;
    p.lifetime = std::max(_main.startLifetime.Pick(), 1e-4f);
    p.size = _main.startSize.Pick();
    p.color = _main.startColor;
    const glm::vec3 velocity = direction * _main.startSpeed.Pick();
    p.position = world ? origin + rotation * offset : offset;
    p.velocity = world ? rotation * velocity : velocity;
    _particles.push_back(p);
  }
}

void ParticleSystem::EmitForInterval(float from, float to, float dt) {
  if (!_emission.enabled) return;
  // The fraction is carried over so that low rates still emit. At 10 per second and steps of 0.016
  // s each step adds 0.16; the seventh reaches 1.12, which gives one particle and leaves 0.12.
  _rateCarry += _emission.rateOverTime * dt;
  const int byRate = static_cast<int>(std::floor(_rateCarry));
  _rateCarry -= static_cast<float>(byRate);
  int count = byRate;
  // The lower bound keeps the loop below finite, since a duration of 0 would never shrink `end`.
  const float duration = std::max(_main.duration, 1e-4f);
  // Walk the interval cycle by cycle so bursts fire once per cycle even in a long frame.
  for (float start = from, end = to; start < end;) {
    // With a duration of 5, a step from 4.9 to 5.2 is walked as 4.9 to 5 and then 0 to 0.2. The
    // start is included and the end is not, so a burst on the border between two steps fires once.
    const float cycleEnd = _main.loop ? std::min(end, duration) : end;
    for (const auto& b : _emission.bursts)
      if (b.time >= start && b.time < cycleEnd) count += b.count;
    if (!_main.loop || end <= duration) break;
    start = 0;
    end -= duration;
  }
  Emit(count);
}

void ParticleSystem::Simulate(float dt) {
  if (_state == State::Stopped && _particles.empty()) return;
  // Existing particles first, so the ones born below sit exactly at the emitter this frame.
  const glm::vec3 gravity = _main.simulationSpace == ParticleSystemSimulationSpace::World
                                ? kGravity * _main.gravityModifier
                                : glm::inverse(transform().Rotation()) * (kGravity * _main.gravityModifier);
  // Velocity is updated before position, so a step's gravity already affects that step's movement.
  // Local gravity was turned by the inverse rotation above, and WorldPosition turns it back to
  // point down in the world.
  for (auto& p : _particles) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (_state == State::Emitting) {
    const float duration = std::max(_main.duration, 1e-4f);
    EmitForInterval(_time, _time + dt, dt);
    _time += dt;
    if (_main.loop) {
      // Keeps the overshoot: 5.2 in a cycle of 5 becomes 0.2, where the burst walk also ended.
      _time = std::fmod(_time, duration);
    } else if (_time >= duration) {
      _time = duration;
      _state = State::Finishing;
    }
  }
  // This can follow directly on the end of emission in the same step when no particle is alive. It
  // stays last because the stop action may deactivate or destroy the object.
  if (_state == State::Finishing && _particles.empty()) Finish();
}

void ParticleSystem::Finish() {
  // The state is set before the action runs, so a callback that calls Play starts the effect anew
  // instead of being ignored.
  _state = State::Stopped;
  GameObject& go = gameObject();
  switch (_main.stopAction) {
    case ParticleSystemStopAction::None:
      break;
    case ParticleSystemStopAction::Disable:
      go.SetActive(false);
      break;
    case ParticleSystemStopAction::Destroy:
      Destroy(go);
      break;
    case ParticleSystemStopAction::Callback:
      for (Component* c : go.Components())
        if (c->IsAlive()) c->OnParticleSystemStopped();
      break;
  }
}

}  // namespace engine
