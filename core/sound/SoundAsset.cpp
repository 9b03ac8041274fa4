// SoundAsset: the source it owns, playing by kind, one-shots, solo copies and effects.
// Depends on SoundManager, engine/audio, engine/core World and Random. Main thread only.
#include "core/sound/SoundAsset.h"

#include <fmt/format.h>

#include "core/sound/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace vorn {

// Ties the designer's data to one live source and to the manager's Tick. Initialize has to run
// first: it builds the source, and until then the play, stop and attach calls return without
// effect. Play picks a clip and either starts it on the source or goes through PlayOneShot; both
// paths, like PlayClip, end by handing the clip to the effects, which Tick then updates. This
// constructor leaves the manager, source and target point unset, so a copy does not take over the
// original's source.
SoundAsset::SoundAsset(const SoundAsset& other)
    : engine::Asset<SoundAsset>(other),
      _audioClips(other._audioClips),
      _settings(other._settings),
      _effects(other._effects) {}

SoundAsset::~SoundAsset() {
  // The effects leave Tick while they still exist: _effects is destroyed after this body, and a
  // handler left in Tick would then point at a freed effect.
  ClearUp();
  // Only a live source is destroyed: at world shutdown the objects are gone before the assets.
  if (engine::AudioSource* source = _source.Get()) engine::Destroy(source->gameObject());
}

void SoundAsset::Initialize(SoundManager& soundManager) {
  _soundManager = engine::Ref<SoundManager>(&soundManager);
  if (_audioClips.empty() || !_audioClips.front()) {
    engine::Log::Error(fmt::format("{}: There are no sounds in the asset!!", Name()));
    return;
  }
  engine::GameObject& holder = engine::GameObject::Create(_audioClips.front()->Name());
  engine::AudioSource& source = holder.AddComponent<engine::AudioSource>();
  // Set before the effects are initialised below, since SoundEffect::Initialize takes whatever
  // Source() returns at that moment.
  _source = engine::Ref<engine::AudioSource>(&source);
  source.SetOutputAudioMixerGroup(_settings.MixerGroup().Resolve());
  source.SetLoop(_settings.IsLoop());
  source.SetVolume(_settings.Volume());
  holder.transform().SetParent(&soundManager.transform());
  source.SetPlayOnAwake(_settings.PlayOnEnabled());
  source.SetSpatialBlend(_settings.SpatialBlend());
  source.SetMinDistance(_settings.MinDistance());
  source.SetMaxDistance(_settings.MaxDistance());
  for (auto& effect : _effects) {
    if (!effect) continue;
    effect->Initialize(*this);
    soundManager.Tick.Add(*effect, &SoundEffect::Update);
  }
}

void SoundAsset::Play() {
  engine::AudioSource* source = _source.Get();
  if (source == nullptr) return;
  if (_settings.WaitPlay() && source->IsPlaying()) return;
  // With three clips and IsRandom set, the index has to be 0, 1 or 2, and at() throws for anything
  // else; without IsRandom it is 0. An asset initialised with no clips does not get this far,
  // because Initialize makes no source for it.
  const int index = _settings.IsRandom() ? engine::Random::Range(0, static_cast<int>(_audioClips.size())) : 0;
  const std::shared_ptr<engine::AudioClip>& clip = _audioClips.at(static_cast<size_t>(index));
  switch (_settings.AssetType()) {
    case SoundAssetType::Music:
      source->SetClip(clip);
      source->Play();
      SetClipFromAllEffects(clip);
      break;
    case SoundAssetType::Effects:
    case SoundAssetType::UI:
      PlayOneShot(clip);
      break;
  }
}

void SoundAsset::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
  engine::AudioSource* source = _source.Get();
  if (source == nullptr) return;
  // The clip goes on the source in both modes: Play() starts the clip the source holds, while the
  // one-shot call is given its clip directly.
  source->SetClip(clip);
  if (_settings.WaitPlay())
    source->Play();
  else
    source->PlayOneShot(clip, _settings.Volume());
  SetClipFromAllEffects(clip);
}

void SoundAsset::PlayClip(const std::shared_ptr<engine::AudioClip>& clip) {
  engine::AudioSource* source = _source.Get();
  if (source == nullptr) return;
  source->SetClip(clip);
  source->Play();
  SetClipFromAllEffects(clip);
}

void SoundAsset::StopClip() {
  if (engine::AudioSource* source = _source.Get()) source->Stop();
}

bool SoundAsset::IsPlay() const {
  const engine::AudioSource* source = _source.Get();
  return source != nullptr && source->IsPlaying();
}

void SoundAsset::InitClip(std::shared_ptr<engine::AudioClip> clip) { _audioClips.push_back(std::move(clip)); }

void SoundAsset::SetTargetPoint(engine::Transform& point) {
  engine::AudioSource* source = _source.Get();
  if (source == nullptr) return;
  _localPoint = engine::Ref<engine::Transform>(&point);
  source->transform().SetParent(&point, false);
  // Zeroed after the parent change, because a local position is measured from the current parent.
  source->transform().SetLocalPosition(glm::vec3(0, 0, 0));
}

std::shared_ptr<SoundAsset> SoundAsset::GetSoloSource() {
  auto copy = engine::Resources::Instantiate(*this);
  // The manager lists the copy through a weak pointer, so the returned pointer is what keeps it
  // alive.
  if (SoundManager* manager = _soundManager.Get())
    manager->AddSoloAsset(copy);
  else
    engine::Log::Warning(
        fmt::format("{}: a solo copy was asked for before a sound manager initialised the asset; "
                    "the copy has no source",
                    Name()));
  return copy;
}

void SoundAsset::SetClipFromAllEffects(const std::shared_ptr<engine::AudioClip>& clip) {
  for (auto& effect : _effects)
    if (effect) effect->SetClip(clip);
}

void SoundAsset::ClearUp() {
  // A destroyed manager takes its Tick with it, which leaves nothing to unsubscribe from.
  SoundManager* manager = _soundManager.Get();
  if (manager == nullptr) return;
  for (auto& effect : _effects)
    if (effect) manager->Tick.Remove(*effect, &SoundEffect::Update);
}

}  // namespace vorn
