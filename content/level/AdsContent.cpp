// AdsContent: builds the level's "Ads" object with its designer values.
// Depends on game/ads and game/flow. Main thread only.
#include "content/level/AdsContent.h"

#include "engine/core/GameObject.h"
#include "game/ads/AdsController.h"
#include "game/ads/RemoteConfigController.h"
#include "game/flow/GameManager.h"

namespace content {

void BuildAds(game::GameManager& gameManager) {
  engine::GameObject& object = engine::GameObject::Create("Ads");
  // Configured before the creation hooks run: the settings' start-up begins with the object.
  object.SetActive(false);
  auto& settings = object.AddComponent<game::RemoteConfigController>();
  // Without any configuration, neither fetched nor cached, no ads are shown.
  settings.SetAdsShowDefault(false);
  settings.SetIronSourceAndroidIdDefault(kDefaultAdAppKey);
  auto& ads = object.AddComponent<game::AdsController>();
  ads.SetRemoteConfigController(&settings);
  ads.SetGameManager(&gameManager);
  object.SetActive(true);
}

}  // namespace content
