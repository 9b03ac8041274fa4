// ParticleSystem: a CPU particle effect — a main module (duration, looping, start values,
// stop action), emission over time and in bursts, a spawn shape and gravity. Particles are
// born and advanced by the ParticleSystemUpdater during the frame's update, never inside
// Play(), so a position set right after activation is where they appear. The backend draws
// them as camera-facing quads. Depends on engine/core Behaviour, Random. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// What happens once a system has stopped and its last particle died.
enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
// Where particles live: relative to the emitter (moving with it) or in the world.
enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemShapeType { Sphere = 0, Cone = 1 };

// A value picked uniformly between min and max for each particle (equal for a constant).
struct ParticleRange {
  float min = 0;
  float max = 0;
  ParticleRange() = default;
  ParticleRange(float value) : min(value), max(value) {}  // NOLINT: a constant is a range
  ParticleRange(float lo, float hi) : min(lo), max(hi) {}
  [[nodiscard]] float Pick() const;
};

struct ParticleMainModule {
  float duration = 5.0f;  // seconds of one emission cycle
  bool loop = true;
  ParticleRange startLifetime = 5.0f;
  ParticleRange startSpeed = 5.0f;
  ParticleRange startSize = 1.0f;
  Color startColor = Color::White();
  float gravityModifier = 0.0f;  // multiple of (0, -9.81, 0)
  int maxParticles = 1000;
  bool playOnAwake = true;  // plays whenever the system is enabled on an active object
  ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
};

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 1;
};

struct ParticleEmissionModule {
  bool enabled = true;
  float rateOverTime = 10.0f;  // particles per second
  std::vector<ParticleBurst> bursts;
};

struct ParticleShapeModule {
  bool enabled = true;
  ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
  float radius = 1.0f;  // sphere radius, or cone base radius
  float angle = 25.0f;  // cone half-angle in degrees; the cone opens along the emitter's +Z
};

struct Particle {
  glm::vec3 position{0};  // in the simulation space
  glm::vec3 velocity{0};
  float size = 1;
  Color color;
  float age = 0;
  float lifetime = 1;
};

class ParticleSystem : public Behaviour {
 public:
  [[nodiscard]] ParticleMainModule& main() { return _main; }
  [[nodiscard]] const ParticleMainModule& main() const { return _main; }
  [[nodiscard]] ParticleEmissionModule& emission() { return _emission; }
  [[nodiscard]] ParticleShapeModule& shape() { return _shape; }

  // Starts emitting at the next update (from time 0 when the system had stopped); nothing
  // when already playing.
  void Play();
  // Stops emitting; live particles play out unless `clear` removes them at once. The stop
  // action runs when the last particle is gone.
  void Stop(bool clear = false);
  // Removes every particle (emission goes on when playing).
  void Clear() { _particles.clear(); }
  // Restarts from time 0 with no particles.
  void Restart();
  // From Play until the system has stopped: no more emission (Stop, or the end of a
  // non-looping cycle) and no particle left.
  [[nodiscard]] bool IsPlaying() const { return _state != State::Stopped; }
  // Playing and still emitting.
  [[nodiscard]] bool IsEmitting() const { return _state == State::Emitting; }
  // Playing or particles alive (the same here, as particles only live while playing).
  [[nodiscard]] bool IsAlive() const { return _state != State::Stopped || !_particles.empty(); }
  [[nodiscard]] bool IsStopped() const { return !IsAlive(); }
  // Seconds into the current cycle.
  [[nodiscard]] float time() const { return _time; }
  [[nodiscard]] int particleCount() const { return static_cast<int>(_particles.size()); }
  // Live particles in the simulation space; WorldPosition converts one for drawing.
  [[nodiscard]] const std::vector<Particle>& Particles() const { return _particles; }
  [[nodiscard]] glm::vec3 WorldPosition(const Particle& particle) const;

  // One simulation step of `dt` seconds: age and move, emit, then finish when done. The
  // updater calls it each frame; tests may call it directly.
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class State { Stopped, Emitting, Finishing };
  void Emit(int count);
  void EmitForInterval(float from, float to, float dt);
  void Finish();

  ParticleMainModule _main;
  ParticleEmissionModule _emission;
  ParticleShapeModule _shape;
  std::vector<Particle> _particles;
  float _time = 0;
  float _rateCarry = 0;
  State _state = State::Stopped;
};

}  // namespace engine
