// DolllarSpawner: launches a dollar icon from the screen point of every paid coin and plays a
// pooled particle where an icon arrives or an upgrade card is bought. Owns the particle pool.
// Depends on DollarPool, DollarObject, MoneyObject, PoolGameObject, the event hub and
// engine/render Camera. Main thread only.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/combat/PoolGameObject.h"

namespace game {

class DollarObject;
class DollarPool;
class MoneyObject;

class DolllarSpawner : public engine::Behaviour {
 public:
  // Particles made when the spawner is created.
  static constexpr int kPoolSize = 20;

  // Listener of GameEvent::OnDestroyMoney: launches an icon at the coin's screen point. With
  // no main camera nothing is launched (the missing camera is logged once as an error).
  void GameEventOnOnDestroyMoney(MoneyObject& coin);
  // Listener of GameEvent::OnDestroyDollar: plays a particle where the icon arrived.
  void GameEventOnOnDestroyDollar(DollarObject& icon);
  // Plays a particle at a world position (an upgrade card's purchase).
  void ShowParticle(glm::vec3 position);

  // --- designer data (template builders and tests), set before creation ---
  // The icon pool (the DollarPool of this object when none is set).
  void SetPool(DollarPool* pool);
  // The arrival and purchase particle.
  void SetParticlePrafab(engine::TemplateRef prefab) { _particlePrafab = std::move(prefab); }
  // Parent of the particles (this object when none is set).
  void SetContent(engine::Transform* content) { _content = engine::Ref<engine::Transform>(content); }
  // Launch an icon for every paid coin (read when enabled).
  void SetEnabledDollar(bool value) { _enabledDollar = value; }
  // Play a particle where an icon arrives (read when enabled).
  void SetEnabledParticle(bool value) { _enabledParticle = value; }

  // The particle pool (null before creation).
  [[nodiscard]] const PoolGameObject* ParticlePool() const { return _poolGameObject.get(); }

 protected:
  // Finds the main camera and makes the particle pool.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The main camera found at creation, or found now when it was missing or is gone; null
  // (and logged once) when the scene has none.
  engine::Camera* MainCamera();

  engine::Ref<DollarPool> _pool;
  engine::TemplateRef _particlePrafab;
  engine::Ref<engine::Transform> _content;
  bool _enabledDollar = true;
  bool _enabledParticle = true;
  std::unique_ptr<PoolGameObject> _poolGameObject;
  engine::Ref<engine::Camera> _main;
  bool _reportedNoCamera = false;
};

}  // namespace game
