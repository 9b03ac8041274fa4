// RailExplosion: the loose pieces of a rail car, held still until the car blows up, then
// thrown as physics bodies while the car's intact parts are hidden. Depends on engine/physics
// Rigidbody, engine/core Random and GameSetting. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/GameSetting.h"

namespace game {

class RailExplosion : public engine::Component {
 public:
  // Appends a loose piece; it is made kinematic and hidden when the component is created.
  void AddProp(engine::Rigidbody& body) { _props.emplace_back(&body); }
  // The loose pieces, in the order added.
  [[nodiscard]] const std::vector<engine::Ref<engine::Rigidbody>>& Props() const { return _props; }
  // Appends an object that the explosion hides.
  void AddDisableObject(engine::GameObject& object) { _disableObjects.emplace_back(&object); }
  // The objects the explosion hides, in the order added.
  [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& DisableObjects() const { return _disableObjects; }
  // The effect object restarted by the explosion (none is allowed).
  void SetEffectExplosion(engine::GameObject* effect) { _effectExplosion = engine::Ref<engine::GameObject>(effect); }
  [[nodiscard]] engine::GameObject* EffectExplosion() const { return _effectExplosion.Get(); }
  // The tuning asset; the shipped one is loaded at creation when none was set.
  void SetGameSetting(std::shared_ptr<GameSetting> setting) { _gameSetting = std::move(setting); }

  // Hides the intact parts, restarts the effect and throws every loose piece with an impulse
  // of a random direction and strength up to ForceExplosionTrain.
  void Explosion();

 protected:
  // Loads the tuning when missing; makes every loose piece kinematic and hides it.
  void Awake() override;

 private:
  std::vector<engine::Ref<engine::Rigidbody>> _props;
  std::vector<engine::Ref<engine::GameObject>> _disableObjects;
  engine::Ref<engine::GameObject> _effectExplosion;
  std::shared_ptr<GameSetting> _gameSetting;
};

}  // namespace game
