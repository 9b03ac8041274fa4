// ParticleController: effect start on activation and self-hiding at its end. Depends on
// engine/render ParticleSystem. Main thread only.
#include "game/combat/ParticleController.h"

#include "engine/core/GameObject.h"

namespace game {

void ParticleController::Awake() {
  if (!_particleSystem) _particleSystem = AsBehaviour(GetComponent<engine::ParticleSystem>());
  if (engine::ParticleSystem* effect = Effect()) effect->main().stopAction = engine::ParticleSystemStopAction::Callback;
}

void ParticleController::OnEnable() {
  if (engine::ParticleSystem* effect = Effect()) effect->Play();
}

void ParticleController::OnParticleSystemStopped() { gameObject().SetActive(false); }

}  // namespace game
