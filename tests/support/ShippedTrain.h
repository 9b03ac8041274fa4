// ShippedTrain: what tests of the shipped upgrade content set up first, the registrations of the
// game's assets, sounds and level and card templates, and the shipped train on a straight rail.
// Main thread only, inside a test world.
#pragma once

#include "content/level/CardListContent.h"
#include "content/level/LevelWorld.h"
#include "core/sound/SoundRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/spline/Spline.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameEvent.h"
#include "game/world/TrainController.h"

namespace engine::testing {

inline void RegisterShippedTrainContent() {
  game::GameEvent::ResetForTests();
  game::EventManager::ResetForTests();
  game::RegisterGameAssets();
  vorn::RegisterSoundTypes();
  content::RegisterLevelTemplates();
  content::RegisterCardListTemplates();
}

// The shipped train template on a 100 m rail, riding from 40 % to 90 % of it.
inline game::TrainController& ShippedTrainOnARail() {
  auto& rail = GameObject::Create("Rail").AddComponent<Spline>();
  rail.AddNode({0, 0, 0}, {0, 0, 10});
  rail.AddNode({0, 0, 100}, {0, 0, 110});
  auto& train = InstantiateAs<game::TrainController>(TemplateRef("Train"));
  train.SetSpline(&rail, 40, 90);
  return train;
}

}  // namespace engine::testing
