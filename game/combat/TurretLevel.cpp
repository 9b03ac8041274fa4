// TurretLevel: a turret level's sound, pool and model switches. Depends on PoolBullet,
// SoundAsset and engine/core Random. Main thread only.
#include "game/combat/TurretLevel.h"

#include <stdexcept>

#include "core/sound/SoundAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "game/combat/PoolBullet.h"

namespace game {

void TurretLevel::PlaySound() {
  if (!_soundShot) return;
  if (_soundShot->IsPlay()) _soundShot->StopClip();
  const float pitch = engine::Random::Range(0.8f, 1.1f);
  if (engine::AudioSource* source = _soundShot->Source()) source->SetPitch(pitch);
  _soundShot->Play();
}

Bullet& TurretLevel::GetBullet() {
  PoolBullet* pool = _poolBullet.Get();
  if (pool == nullptr) throw std::logic_error("TurretLevel: the level has no bullet pool; give every level one");
  return pool->GetFreeBullet();
}

void TurretLevel::Enabled() {
  if (engine::GameObject* model = _model.Get()) model->SetActive(true);
}

void TurretLevel::Disabled() {
  if (engine::GameObject* model = _model.Get()) model->SetActive(false);
}

void TurretLevel::SetUp() {
  if (_soundShot) _soundShot = _soundShot->GetSoloSource();
}

}  // namespace game
