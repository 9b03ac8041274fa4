// AudioSource: play control forwarded to the world's AudioSystem by instance id.
// Main thread only.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

AudioSystem& System() { return World::Current().System<AudioSystem>(); }

// Without an output device a voice only keeps time, so a clip loaded from a file is not decoded
// before something can hear it.
std::shared_ptr<const AudioClipData> VoiceData(const AudioClip& clip, const AudioSystem& system) {
  // The choice is made once, when the voice starts; replacing the device later does not swap the
  // data of a running voice.
  return system.Device() != nullptr ? clip.Data() : clip.SilentData();
}

}  // namespace

void AudioSource::SetLoop(bool loop) {
  // The flag is kept even while disabled, and Play hands it to the next main voice; only a
  // registered source has a voice to update at once.
  _loop = loop;
  if (_registered) System().SetMainLoop(GetInstanceID(), loop);
}

// Running voices pick the new value up in the system's next OnLateUpdate, which recomputes their
// gains through ParamsFor.
void AudioSource::SetVolume(float volume) { _volume = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::SetSpatialBlend(float blend) { _spatialBlend = std::clamp(blend, 0.0f, 1.0f); }

void AudioSource::Play() {
  if (!_registered) {
    Log::Warning(fmt::format("AudioSource on \"{}\" cannot play while disabled; enable it first", gameObject().Name()));
    return;
  }
  AudioSystem& system = System();
  // Comes before the clip test, so Play on a source without a clip still resumes its paused
  // one-shots.
  system.SetPaused(GetInstanceID(), false);
  if (!_clip) return;
  // The gains are computed now because a device thread may mix the voice before the next
  // OnLateUpdate; until then it would sound at the default gain of 1.
  system.StartMainVoice(GetInstanceID(), VoiceData(*_clip, system), _loop, system.ParamsFor(*this));
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  // Tested before the registration check, so a null clip throws even on a disabled source.
  if (!clip)
    throw std::invalid_argument(
        fmt::format("AudioSource on \"{}\": PlayOneShot needs a clip; pass a loaded AudioClip", gameObject().Name()));
  if (!_registered) {
    Log::Warning(fmt::format("AudioSource on \"{}\" cannot play a one-shot while disabled; enable it first",
                             gameObject().Name()));
    return;
  }
  AudioSystem& system = System();
  system.SetPaused(GetInstanceID(), false);
  system.StartOneShot(GetInstanceID(), VoiceData(*clip, system), volumeScale, system.ParamsFor(*this));
}

void AudioSource::Stop() {
  // FindSystem may give null, in which case there are no voices to stop and the call does nothing.
  if (auto* system = World::Current().FindSystem<AudioSystem>()) system->StopVoices(GetInstanceID());
}

void AudioSource::Pause() {
  if (auto* system = World::Current().FindSystem<AudioSystem>()) system->SetPaused(GetInstanceID(), true);
}

void AudioSource::UnPause() {
  if (auto* system = World::Current().FindSystem<AudioSystem>()) system->SetPaused(GetInstanceID(), false);
}

bool AudioSource::IsPlaying() const {
  auto* system = World::Current().FindSystem<AudioSystem>();
  return system != nullptr && system->IsPlaying(GetInstanceID());
}

float AudioSource::Time() const {
  double seconds = 0;
  auto* system = World::Current().FindSystem<AudioSystem>();
  if (system == nullptr || !system->MainVoiceTime(GetInstanceID(), seconds)) return 0;
  return static_cast<float>(seconds);
}

void AudioSource::SetTime(float seconds) {
  if (auto* system = World::Current().FindSystem<AudioSystem>()) system->SetMainVoiceTime(GetInstanceID(), seconds);
}

void AudioSource::OnEnable() {
  System().Register(*this);
  // Must be set before Play below, which refuses to start anything on an unregistered source.
  _registered = true;
  if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
  if (auto* system = World::Current().FindSystem<AudioSystem>()) {
    // Voices are tied to the source by id, not by registration, so unregistering alone would leave
    // them sounding with their last gains.
    system->StopVoices(GetInstanceID());
    system->Unregister(*this);
  }
  _registered = false;
}

}  // namespace engine
