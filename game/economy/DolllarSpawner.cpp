// DolllarSpawner: the particle pool, the hub subscriptions, icon launches through the main
// camera and particles. Depends on DollarPool, DollarObject, MoneyObject, PoolGameObject,
// the event hub, engine/render Camera and engine/core Log. Main thread only.
#include "game/economy/DolllarSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/economy/DollarObject.h"
#include "game/economy/DollarPool.h"
#include "game/economy/MoneyObject.h"
#include "game/flow/GameEvent.h"

namespace game {

void DolllarSpawner::SetPool(DollarPool* pool) { _pool = engine::Ref<DollarPool>(pool); }

void DolllarSpawner::Awake() {
  if (!_pool) _pool = engine::Ref<DollarPool>(GetComponent<DollarPool>());
  _main = engine::Ref<engine::Camera>(engine::Camera::main());
  engine::Transform* content = _content ? _content.Get() : &transform();
  _poolGameObject = std::make_unique<PoolGameObject>(_particlePrafab, content, kPoolSize);
}

void DolllarSpawner::OnEnable() {
  if (_enabledDollar) GameEvent::OnDestroyMoney.Add(*this, &DolllarSpawner::GameEventOnOnDestroyMoney);
  if (_enabledParticle) GameEvent::OnDestroyDollar.Add(*this, &DolllarSpawner::GameEventOnOnDestroyDollar);
}

void DolllarSpawner::OnDisable() {
  GameEvent::OnDestroyMoney.Remove(*this, &DolllarSpawner::GameEventOnOnDestroyMoney);
  GameEvent::OnDestroyDollar.Remove(*this, &DolllarSpawner::GameEventOnOnDestroyDollar);
}

engine::Camera* DolllarSpawner::MainCamera() {
  // A scene may enable its camera after this spawner was created, or replace it later.
  if (!_main) _main = engine::Ref<engine::Camera>(engine::Camera::main());
  if (!_main && !_reportedNoCamera) {
    _reportedNoCamera = true;
    engine::Log::Error(
        "DolllarSpawner: no main camera, so paid coins launch no dollar icons; give the level scene an enabled "
        "camera tagged \"MainCamera\"");
  }
  return _main.Get();
}

void DolllarSpawner::GameEventOnOnDestroyMoney(MoneyObject& coin) {
  engine::Camera* camera = MainCamera();
  if (camera == nullptr || !_pool) return;
  DollarObject& icon = _pool->GetFreeDollar();
  // Screen-space UI: world units are pixels, so the screen point is where the coin was seen.
  icon.transform().SetPosition(camera->WorldToScreenPoint(coin.transform().Position()));
  icon.SetCurrentState(DollarObject::DollarState::Spawn);
  icon.gameObject().SetActive(true);
}

void DolllarSpawner::GameEventOnOnDestroyDollar(DollarObject& icon) {
  engine::GameObject& particle = _poolGameObject->GetFreeObject();
  particle.transform().SetPosition(icon.transform().Position());
}

void DolllarSpawner::ShowParticle(glm::vec3 position) {
  engine::GameObject& particle = _poolGameObject->GetFreeObject();
  particle.transform().SetPosition(position);
}

}  // namespace game
