// SoundAsset: a designer-edited sound — its clips, how it plays and its per-frame effects —
// with one audio source of its own, made by the sound manager that initialised it and
// parented under the manager. Game code plays music, shots, explosions and clicks through it.
// A solo copy (GetSoloSource) is owned by whoever holds it: when the last holder lets go,
// its source object is destroyed and its effects leave the manager's Tick.
// Depends on SoundAssetSettings, SoundEffect, engine/audio and engine/core. Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/sound/SoundAssetSettings.h"
#include "core/sound/SoundClipLibrary.h"
#include "core/sound/SoundEffect.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ClonePtr.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

namespace vorn {

class SoundManager;

class SoundAsset : public engine::Asset<SoundAsset> {
 public:
  SoundAsset() = default;
  // Copies the designer data only (clips, settings, effects as new objects): a copy has no
  // source and no manager until it is initialised.
  SoundAsset(const SoundAsset& other);
  // Destroys the asset's source object (when still alive) and unsubscribes its effects.
  ~SoundAsset() override;

  // How the sound plays.
  [[nodiscard]] const SoundAssetSettings& Settings() const { return _settings; }
  // The asset's own audio source; null before initialisation, without clips, or once destroyed.
  [[nodiscard]] engine::AudioSource* Source() const { return _source.Get(); }
  // The clips; clip 0 names the source object.
  [[nodiscard]] const std::vector<std::shared_ptr<engine::AudioClip>>& AudioClips() const { return _audioClips; }
  // The per-frame effects, in list order.
  [[nodiscard]] const std::vector<engine::ClonePtr<SoundEffect>>& Effects() const { return _effects; }
  // The transform the source was last attached to by SetTargetPoint, or null.
  [[nodiscard]] engine::Transform* LocalPoint() const { return _localPoint.Get(); }

  // Creates the source under the manager and starts the effects; an asset without clips
  // logs "<name>: There are no sounds in the asset!!" and gets no source.
  void Initialize(SoundManager& soundManager);
  // Plays by kind: Music on the main voice, Effects and UI as one-shots. Nothing without a
  // live source, while playing with WaitPlay set, or for a kind outside the enumeration.
  void Play();
  // Layers the clip over what plays at the asset's volume (WaitPlay: restarts the source with
  // it instead); nothing without a live source.
  void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);
  // Sets the clip on the source and starts it; nothing without a live source.
  void PlayClip(const std::shared_ptr<engine::AudioClip>& clip);
  // Stops the source; nothing without a live source.
  void StopClip();
  // True when the source exists and plays.
  [[nodiscard]] bool IsPlay() const;
  // Appends a clip.
  void InitClip(std::shared_ptr<engine::AudioClip> clip);
  // Moves the source under `point` at its origin, so it lives and dies with that object;
  // nothing without a live source.
  void SetTargetPoint(engine::Transform& point);
  // A private copy with its own source, registered with the same manager; the caller owns it.
  // Without a live manager the copy gets no source (and plays nothing).
  [[nodiscard]] std::shared_ptr<SoundAsset> GetSoloSource();
  // Gives the clip to every effect, in list order.
  void SetClipFromAllEffects(const std::shared_ptr<engine::AudioClip>& clip);
  // Unsubscribes every effect from the manager's Tick while the manager lives; the source stays.
  void ClearUp();

 private:
  friend struct engine::Fields<SoundAsset>;

  std::vector<std::shared_ptr<engine::AudioClip>> _audioClips;
  SoundAssetSettings _settings;
  std::vector<engine::ClonePtr<SoundEffect>> _effects;
  engine::Ref<SoundManager> _soundManager;
  engine::Ref<engine::AudioSource> _source;
  engine::Ref<engine::Transform> _localPoint;
};

}  // namespace vorn

template <>
struct engine::Fields<vorn::SoundAsset> {
  static constexpr std::string_view Name = "SoundAsset";
  static constexpr auto List = std::make_tuple(engine::Field("audioClips", &vorn::SoundAsset::_audioClips),
                                               engine::Field("settings", &vorn::SoundAsset::_settings),
                                               engine::Field("effects", &vorn::SoundAsset::_effects));
};
