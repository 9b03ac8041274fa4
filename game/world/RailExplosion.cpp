// RailExplosion: hides the loose pieces at creation and throws them when the car blows up.
// Depends on engine/physics Rigidbody, engine/core Random and Resources, GameSetting.
// Main thread only.
#include "game/world/RailExplosion.h"

#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"

namespace game {

void RailExplosion::Awake() {
  if (!_gameSetting) _gameSetting = engine::Resources::Load<GameSetting>("GameSetting");
  if (!_gameSetting)
    throw std::logic_error(
        "RailExplosion: no GameSetting asset; call SetGameSetting or ship "
        "assets/resources/GameSetting.json");
  // The pieces ride along invisibly inside the intact car until it explodes.
  for (const auto& prop : _props) {
    if (engine::Rigidbody* body = prop.Get()) {
      body->SetIsKinematic(true);
      body->gameObject().SetActive(false);
    }
  }
}

void RailExplosion::Explosion() {
  for (const auto& object : _disableObjects) {
    if (engine::GameObject* go = object.Get()) go->SetActive(false);
  }
  if (engine::GameObject* effect = _effectExplosion.Get()) {
    // Off and on again restarts an effect that is still playing.
    effect->SetActive(false);
    effect->SetActive(true);
  }
  const float force = _gameSetting->ForceExplosionTrain();
  for (const auto& prop : _props) {
    engine::Rigidbody* body = prop.Get();
    if (body == nullptr) continue;
    body->SetIsKinematic(false);
    body->gameObject().SetActive(true);
    body->AddForce(engine::Random::InsideUnitSphere() * force, engine::ForceMode::Impulse);
  }
}

}  // namespace game
