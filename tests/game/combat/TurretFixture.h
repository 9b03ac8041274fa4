// TurretFixture: a test world with a target manager, a turret built in code (a gun part, levels
// with their muzzles and bullet pools, its own tuning) and hand-made targets, for the target
// search and turret tests. Main thread only.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/combat/Bullet.h"
#include "game/combat/ITarget.h"
#include "game/combat/PoolBullet.h"
#include "game/combat/TargetManager.h"
#include "game/combat/Turret.h"
#include "game/combat/TurretSettings.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEvent.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

// A target whose answers the test sets; its held flag is what SetTarget stores.
class FakeTarget : public ITarget {
 public:
  explicit FakeTarget(glm::vec3 position, int priority = 1) : position(position), priority(priority) {}

  engine::Event<ITarget&>& OnDead() override { return onDead; }
  glm::vec3 WorldTransform() const override { return position; }
  bool HaveLife() const override { return life; }
  bool HaveTarget() const override { return held; }
  void SetHaveTarget(bool value) override { held = value; }
  void SetTarget(bool state) override {
    held = state;
    ++setTargetCalls;
  }
  int Priority() const override { return priority; }
  void Damage(Bullet&) override {}

  engine::Event<ITarget&> onDead;
  glm::vec3 position;
  int priority;
  bool life = true;
  bool held = false;
  int setTargetCalls = 0;
};

class TurretWorld : public engine::testing::TestWorld {
 protected:
  TurretWorld() {
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
    engine::Templates::Register("TestBullet", []() -> engine::GameObject& {
      engine::GameObject& go = engine::GameObject::Create("TestBullet");
      go.AddComponent<Bullet>();
      return go;
    });
    manager = &engine::GameObject::Create("TargetManager").AddComponent<TargetManager>();
    settings = std::make_shared<TurretSettings>();
    settings->SetDistanceAttack(10.0f);
    settings->SetSpeedReload(1.0f);
    settings->SetDelayShot(0.5f);
    settings->SetSpread(0.0f);
  }
  ~TurretWorld() override {
    world.reset();
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
  }

  // A turret at `position` facing +z whose levels have the given muzzle counts (muzzles spread
  // along x on the gun), each with a pool of `startBullets` test bullets.
  Turret& MakeTurret(const glm::vec3& position = glm::vec3(0.0f), std::vector<int> muzzles = {1, 1, 1},
                     float zoneAttack = 45.0f, int startBullets = 0) {
    engine::GameObject& root = engine::GameObject::Create("Turret");
    root.SetActive(false);
    root.transform().SetPosition(position);
    engine::GameObject& gun = engine::GameObject::Create("Gun");
    gun.transform().SetParent(&root.transform(), false);
    auto& turret = root.AddComponent<Turret>();
    turret.SetSettings(settings);
    turret.SetZoneAttack(zoneAttack);
    turret.SetGlobalRotate(&gun.transform());
    for (size_t level = 0; level < muzzles.size(); ++level) {
      TurretLevel data;
      engine::GameObject& model = engine::GameObject::Create("Level" + std::to_string(level));
      model.transform().SetParent(&gun.transform(), false);
      data._model = engine::Ref<engine::GameObject>(&model);
      for (int m = 0; m < muzzles[level]; ++m) {
        engine::GameObject& muzzle = engine::GameObject::Create("Muzzle");
        muzzle.transform().SetParent(&model.transform(), false);
        muzzle.transform().SetLocalPosition({static_cast<float>(m), 0.0f, 0.0f});
        data._pointSpawnBullet.emplace_back(&muzzle.transform());
      }
      engine::GameObject& poolObject = engine::GameObject::Create("Pool");
      poolObject.transform().SetParent(&root.transform(), false);
      auto& pool = poolObject.AddComponent<PoolBullet>();
      pool.SetPrefab(engine::TemplateRef("TestBullet"));
      pool.SetStartSizeBullet(startBullets);
      data._poolBullet = engine::Ref<PoolBullet>(&pool);
      turret.AddLevel(std::move(data));
    }
    root.SetActive(true);
    return turret;
  }

  // Registers the target with the hub, as a zombie does when it is enabled.
  FakeTarget& AddTarget(const glm::vec3& position, int priority = 1) {
    targets.push_back(std::make_unique<FakeTarget>(position, priority));
    GameEvent::SpawnTarget(*targets.back());
    return *targets.back();
  }

  // Bullets of every level's pool that are flying now.
  static std::vector<Bullet*> Flying(const Turret& turret) {
    std::vector<Bullet*> flying;
    for (const TurretLevel& level : turret.Levels())
      for (const auto& bullet : level._poolBullet->Bullets())
        if (bullet && bullet->gameObject().ActiveSelf()) flying.push_back(bullet.Get());
    return flying;
  }

  TargetManager* manager = nullptr;
  std::shared_ptr<TurretSettings> settings;
  std::vector<std::unique_ptr<FakeTarget>> targets;
};

}  // namespace game::testing
