// AudioSystem: voice bookkeeping, per-frame gains, and the render loop. Depends on the core
// clock and transforms (main thread parts) and on nothing but the voice list while rendering.
// Main thread, except Mix, Advance and VoiceCount (any thread).
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

AudioSystem::AudioSystem() = default;

AudioSystem::~AudioSystem() {
  // The device's callback reaches the voices and mutexes through a captured this, so it is closed
  // while those members still exist.
  if (_device) _device->Close();
}

void AudioSystem::SetDevice(std::unique_ptr<IAudioDevice> device) {
  if (_device) _device->Close();
  _device = std::move(device);
  // A fraction of a frame left from the old device must not count towards the new one.
  _pendingFrames = 0;
  if (_device) _device->Open(kSampleRate, kChannels, [this](float* out, int frames) { Mix(out, frames); });
}

// ---- rendering ----

bool AudioSystem::RenderVoice(Voice& voice, float* out, int frames) {
  // Returns true once the voice has ended. Samples are added to what `out` holds, so Render has to
  // zero the buffer before the first voice.
  const AudioClipData& clip = *voice.clip;
  const size_t count = clip.FrameCount();
  // An empty clip ends at once even when looping, which also keeps a zero length out of fmod
  // below.
  if (count == 0) return true;
  const double length = static_cast<double>(count);
  // Clip frames to move per output frame: a 44100 Hz clip at pitch 1 gives 44100 / 48000 =
  // 0.91875, at pitch 2 twice that. A negative pitch becomes 0, so the position never runs
  // backwards.
  const double step = clip.frequency / static_cast<double>(kSampleRate) * std::max(0.0f, voice.params.pitch);
  // With nothing to hear, the whole block is skipped in one jump. A looping clip of 1000 frames at
  // position 900 with step 1 and 480 frames reaches 1380 and wraps to 380.
  if (out == nullptr || clip.samples.empty()) {
    voice.position += step * frames;
    if (voice.loop) {
      voice.position = std::fmod(voice.position, length);
      return false;
    }
    return voice.position >= length;
  }
  const float gainLeft = voice.params.gainLeft * voice.volumeScale;
  const float gainRight = voice.params.gainRight * voice.volumeScale;
  const float* s = clip.samples.data();
  for (int i = 0; i < frames; ++i) {
    // Tested before reading, because a seek may leave the position exactly at the clip's end and a
    // high pitch can step past it. fmod, unlike subtracting the length once, also copes with a
    // step longer than the clip.
    if (voice.position >= length) {
      if (!voice.loop) return true;
      voice.position = std::fmod(voice.position, length);
    }
    // Linear interpolation between neighbouring frames resamples any clip rate and pitch.
    const size_t i0 = static_cast<size_t>(voice.position);
    size_t i1 = i0 + 1;
    // The last frame has no right-hand neighbour: a loop blends into frame 0 to avoid a jump at
    // the seam, other clips hold the last sample.
    if (i1 >= count) i1 = voice.loop ? 0 : i0;
    // At position 10.25 this is 0.25, so the output is three quarters of frame 10 and one quarter
    // of frame 11.
    const float t = static_cast<float>(voice.position - static_cast<double>(i0));
    float left;
    float right;
    if (clip.channels == 1) {
      left = right = s[i0] + (s[i1] - s[i0]) * t;
    } else {
      left = s[2 * i0] + (s[2 * i1] - s[2 * i0]) * t;
      right = s[2 * i0 + 1] + (s[2 * i1 + 1] - s[2 * i0 + 1]) * t;
    }
    out[2 * i] += left * gainLeft;
    out[2 * i + 1] += right * gainRight;
    voice.position += step;
  }
  // Reports the end in the same block that played the last frame, so the voice is removed now and
  // not one render later.
  return !voice.loop && voice.position >= length;
}

void AudioSystem::Render(float* out, int frames) {
  if (frames <= 0) return;
  // Held for the whole call, since two overlapping renders would share _snapshot and advance the
  // voices from the same start. It is taken before _voiceMutex, and the control methods never take
  // it.
  std::lock_guard render(_renderMutex);
  {
    // Only the copy happens under the voice lock, so the main thread never waits for a render.
    std::lock_guard lock(_voiceMutex);
    // Each copied voice shares ownership of its clip, so StopVoices may remove the original in
    // mid-render without freeing the samples being read.
    _snapshot.clear();
    for (const Voice& v : _voices)
      if (!v.paused) _snapshot.push_back(v);
  }
  if (out != nullptr) std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
  std::vector<char> ended(_snapshot.size());
  for (size_t i = 0; i < _snapshot.size(); ++i) ended[i] = RenderVoice(_snapshot[i], out, frames) ? 1 : 0;
  {
    std::lock_guard lock(_voiceMutex);
    // Both lists are sorted by id: voices started meanwhile are newer and untouched, voices
    // stopped meanwhile are simply not found, and a voice seeked meanwhile keeps its new place.
    size_t k = 0;
    // One pass over both lists: with snapshot ids 3, 5, 7 and live ids 5, 7, 9, id 3 is skipped, 5
    // and 7 match, and at 9 the snapshot is used up.
    for (Voice& live : _voices) {
      while (k < _snapshot.size() && _snapshot[k].id < live.id) ++k;
      if (k == _snapshot.size()) break;
      const Voice& rendered = _snapshot[k];
      // This also spares a voice that reached its end in the snapshot but was seeked meanwhile: it
      // plays on from its new place.
      if (rendered.id != live.id || rendered.seeks != live.seeks) continue;
      if (ended[k] != 0) {
        live.clip = nullptr;  // marks for removal
      } else {
        live.position = rendered.position;
      }
    }
    std::erase_if(_voices, [](const Voice& v) { return v.clip == nullptr; });
  }
  // Lets go of the clip references now, so a stopped clip is not kept in memory until the next
  // render.
  _snapshot.clear();
  // Clipping waits until all voices are summed: 0.8 + 0.7 - 0.9 gives 0.6, where limiting after
  // each voice would give 0.1.
  if (out != nullptr)
    for (size_t i = 0; i < static_cast<size_t>(frames) * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioSystem::Mix(float* out, int frames) { Render(out, frames); }

void AudioSystem::Advance(int frames) { Render(nullptr, frames); }

size_t AudioSystem::VoiceCount() const {
  std::lock_guard lock(_voiceMutex);
  return _voices.size();
}

// ---- sources and listeners ----

void AudioSystem::Register(AudioSource& source) {
  if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) _sources.push_back(&source);
}
void AudioSystem::Unregister(AudioSource& source) { std::erase(_sources, &source); }
void AudioSystem::Register(AudioListener& listener) {
  if (std::find(_listeners.begin(), _listeners.end(), &listener) == _listeners.end()) _listeners.push_back(&listener);
}
void AudioSystem::Unregister(AudioListener& listener) { std::erase(_listeners, &listener); }

// Registration order decides, so when the front listener unregisters the next one takes over.
AudioListener* AudioSystem::ActiveListener() const { return _listeners.empty() ? nullptr : _listeners.front(); }

VoiceParams AudioSystem::ParamsFor(const AudioSource& source) const {
  // Muting only zeroes the gain; the voice still advances, so unmuting picks it up further into
  // the clip.
  float gain = source.Mute() ? 0.0f : source.Volume();
  if (AudioMixerGroup* group = source.OutputAudioMixerGroup()) gain *= group->EffectiveGain();
  const float blend = source.SpatialBlend();
  float attenuation = 1;
  float pan = 0;
  // Without a listener a 3D sound is heard as if at the listener: full gain, centred.
  if (AudioListener* listener = ActiveListener(); listener != nullptr && blend > 0) {
    const glm::vec3 offset = source.transform().Position() - listener->transform().Position();
    const float distance = glm::length(offset);
    const float minDistance = std::max(source.MinDistance(), 0.01f);
    const float maxDistance = std::max(source.MaxDistance(), minDistance);
    // Inverse-distance rolloff: -6 dB per doubling of distance past MinDistance.
    attenuation = minDistance / std::clamp(distance, minDistance, maxDistance);
    // The offset is divided by the distance to get a direction, so a source at the listener's own
    // spot is left centred. The result runs from -1 on the listener's left to 1 on the right.
    if (distance > 1e-4f) pan = std::clamp(glm::dot(offset / distance, listener->transform().Right()), -1.0f, 1.0f);
  }
  // Blends flat and distance gain: a blend of 0.5 with an attenuation of 0.25 gives 0.5 + 0.125 =
  // 0.625.
  const float spatial = (1 - blend) + blend * attenuation;
  pan *= blend;
  VoiceParams params;
  // Panning only lowers the far side and never raises the near one: a pan of 0.5 halves the left
  // channel and leaves the right at full gain.
  params.gainLeft = gain * spatial * std::min(1.0f, 1.0f - pan);
  params.gainRight = gain * spatial * std::min(1.0f, 1.0f + pan);
  params.pitch = source.Pitch();
  return params;
}

// ---- voice control ----

void AudioSystem::AddVoice(Voice voice) {
  // The caller must already hold _voiceMutex, which is not recursive. Appending with a growing id
  // keeps _voices sorted, which the write-back in Render relies on.
  voice.id = _nextVoiceId++;
  _voices.push_back(std::move(voice));
}

void AudioSystem::StartMainVoice(int source, std::shared_ptr<const AudioClipData> clip, bool loop, VoiceParams params) {
  std::lock_guard lock(_voiceMutex);
  // The replacement gets a new id, so a render still working on the old voice cannot write its
  // position into the new one.
  std::erase_if(_voices, [&](const Voice& v) { return v.source == source && v.main; });
  Voice v;
  v.source = source;
  v.main = true;
  v.clip = std::move(clip);
  v.loop = loop;
  v.params = params;
  AddVoice(std::move(v));
}

void AudioSystem::StartOneShot(int source, std::shared_ptr<const AudioClipData> clip, float volumeScale,
                               VoiceParams params) {
  std::lock_guard lock(_voiceMutex);
  Voice v;
  v.source = source;
  v.clip = std::move(clip);
  // Only negative scales are cut off; above 1 the one-shot is amplified and the final clipping in
  // Render bounds the mix.
  v.volumeScale = std::max(0.0f, volumeScale);
  v.params = params;
  AddVoice(std::move(v));
}

void AudioSystem::StopVoices(int source) {
  std::lock_guard lock(_voiceMutex);
  std::erase_if(_voices, [&](const Voice& v) { return v.source == source; });
}

void AudioSystem::SetPaused(int source, bool paused) {
  std::lock_guard lock(_voiceMutex);
  // Affects only voices that exist now; one started later begins unpaused.
  for (Voice& v : _voices)
    if (v.source == source) v.paused = paused;
}

void AudioSystem::SetMainLoop(int source, bool loop) {
  std::lock_guard lock(_voiceMutex);
  for (Voice& v : _voices)
    if (v.source == source && v.main) v.loop = loop;
}

bool AudioSystem::IsPlaying(int source) const {
  std::lock_guard lock(_voiceMutex);
  return std::any_of(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.source == source && !v.paused; });
}

bool AudioSystem::MainVoiceTime(int source, double& seconds) const {
  std::lock_guard lock(_voiceMutex);
  for (const Voice& v : _voices) {
    if (v.source == source && v.main) {
      // Position counts clip frames, so pitch plays no part: frame 22050 of a 44100 Hz clip is 0.5
      // seconds.
      seconds = v.position / v.clip->frequency;
      return true;
    }
  }
  return false;
}

void AudioSystem::SetMainVoiceTime(int source, double seconds) {
  std::lock_guard lock(_voiceMutex);
  for (Voice& v : _voices) {
    if (v.source == source && v.main) {
      // The end itself is allowed: at the next unpaused render a looping voice wraps from there to
      // 0, and any other voice ends.
      v.position = std::clamp(seconds * v.clip->frequency, 0.0, static_cast<double>(v.clip->FrameCount()));
      // Tells a render in progress that its position is out of date, so its write-back does not
      // undo the seek.
      ++v.seeks;
    }
  }
}

// ---- frame ----

void AudioSystem::OnLateUpdate() {
  std::unordered_map<int, VoiceParams> params;
  // Computed before taking the lock, as ParamsFor walks transforms and mixer groups; the lock then
  // covers only the copying.
  for (const AudioSource* s : _sources) params.emplace(s->GetInstanceID(), ParamsFor(*s));
  {
    std::lock_guard lock(_voiceMutex);
    for (Voice& v : _voices)
      if (auto it = params.find(v.source); it != params.end()) v.params = it->second;
  }
  // A pulling device calls Mix itself, so mixing here too would advance the voices twice.
  if (_device && _device->Pulls()) return;
  _pendingFrames += static_cast<double>(Time::UnscaledDeltaTime()) * kSampleRate;
  // Whole frames are rendered and the rest is carried over: at 1/144 s a frame is worth 333.33, so
  // the counts run 333, 333, 334. The small addition lets a sum that rounding left just below a
  // whole number still count.
  const int frames = static_cast<int>(std::floor(_pendingFrames + 1e-6));
  if (frames <= 0) return;
  _pendingFrames -= frames;
  if (_device) {
    // Sized in samples, two per frame: 480 frames need 960 floats.
    _pushBuffer.resize(static_cast<size_t>(frames) * kChannels);
    Mix(_pushBuffer.data(), frames);
    _device->Submit(_pushBuffer);
  } else {
    Advance(frames);
  }
}

}  // namespace engine
