// PointSpawnEnemy: a zombie spawn point of a location tile. It places a zombie near itself,
// then stays busy for its delay, counted down in the update walk (so only while enabled and
// only in a scene with a GlobalUpdate driver). Depends on MonoCache, Enemy, engine/render
// Renderer. Main thread only.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "game/flow/MonoCache.h"

namespace game {

class Enemy;

class PointSpawnEnemy : public MonoCache {
 public:
  // Puts the zombie at this point, scattered horizontally within the radius, activates it
  // (its enable hooks see the final position) and restarts the delay.
  void SetEnemy(Enemy& enemy);
  // True when the delay after the last use has run out.
  [[nodiscard]] bool HaveCompleteDelay() const { return _currentDelay <= 0; }
  // Seconds of waiting left (0 or less when ready).
  [[nodiscard]] float CurrentDelay() const { return _currentDelay; }
  // Whether the point's marker renderer was on screen at the last render (false without one).
  [[nodiscard]] bool IsVisible() const;

  // --- designer data (template builders and tests) ---
  // Seconds the point waits after each use.
  void SetDelaySpawnEnemy(float seconds) { _delaySpawnEnemy = seconds; }
  [[nodiscard]] float DelaySpawnEnemy() const { return _delaySpawnEnemy; }
  // Horizontal scatter of the placed zombie around the point.
  void SetRandomRadius(float radius) { _randomRadius = radius; }
  [[nodiscard]] float RandomRadius() const { return _randomRadius; }
  // The marker renderer that IsVisible asks.
  void SetRenderer(engine::Renderer* renderer) { _renderer = engine::Ref<engine::Renderer>(renderer); }

 protected:
  // Counts the delay down by the smoothed frame time.
  void GlobalUpdate() override;

 private:
  float _delaySpawnEnemy = 0;
  float _randomRadius = 0;
  engine::Ref<engine::Renderer> _renderer;
  float _currentDelay = 0;
};

}  // namespace game
