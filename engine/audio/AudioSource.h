// AudioSource: a component that plays clips at its object's position — one main voice
// (Play restarts it) and any number of one-shots layered over it, routed into a mixer group.
// Depends on AudioSystem, which does the mixing. Main thread only.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  // The clip of the main voice; changing it does not affect what already plays.
  [[nodiscard]] const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
  void SetClip(std::shared_ptr<AudioClip> clip) { _clip = std::move(clip); }
  // Whether the main voice loops (applies to a playing main voice at once).
  [[nodiscard]] bool Loop() const { return _loop; }
  void SetLoop(bool loop);
  // Linear volume, clamped to [0, 1].
  [[nodiscard]] float Volume() const { return _volume; }
  void SetVolume(float volume);
  // Playback rate: 1 is normal, 2 an octave up; negative values count as 0 (a stalled voice).
  [[nodiscard]] float Pitch() const { return _pitch; }
  void SetPitch(float pitch) { _pitch = pitch; }
  // Whether enabling the source plays its clip.
  [[nodiscard]] bool PlayOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool value) { _playOnAwake = value; }
  // 0 plays flat (2D); 1 attenuates and pans fully by the listener (3D); clamped to [0, 1].
  [[nodiscard]] float SpatialBlend() const { return _spatialBlend; }
  void SetSpatialBlend(float blend);
  // Within MinDistance the 3D gain is 1; it falls as MinDistance / distance out to MaxDistance
  // and stays there beyond. MinDistance counts as at least 0.01 and MaxDistance as at least MinDistance.
  [[nodiscard]] float MinDistance() const { return _minDistance; }
  void SetMinDistance(float distance) { _minDistance = distance; }
  [[nodiscard]] float MaxDistance() const { return _maxDistance; }
  void SetMaxDistance(float distance) { _maxDistance = distance; }
  // A muted source keeps playing silently.
  [[nodiscard]] bool Mute() const { return _mute; }
  void SetMute(bool mute) { _mute = mute; }
  // The mixer group the source feeds, or null for direct output.
  [[nodiscard]] AudioMixerGroup* OutputAudioMixerGroup() const { return _group.Get(); }
  void SetOutputAudioMixerGroup(AudioMixerGroup* group) { _group = Ref<AudioMixerGroup>(group); }

  // Restarts the main voice from 0 with Clip() and resumes a paused source; one-shots go on.
  // Without a clip nothing starts; on a disabled source it logs a warning and does nothing.
  void Play();
  // Plays `clip` once over whatever plays, at Volume() × volumeScale; resumes a paused source.
  // Throws std::invalid_argument for a null clip.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
  // Stops the main voice and every one-shot.
  void Stop();
  // Holds every voice of the source where it is; UnPause resumes them.
  void Pause();
  void UnPause();
  // True while the main voice or a one-shot plays (false while paused).
  [[nodiscard]] bool IsPlaying() const;
  // Seconds into the main voice's clip; 0 without a main voice.
  [[nodiscard]] float Time() const;
  // Moves the main voice (clamped to its clip).
  void SetTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<AudioClip> _clip;
  bool _loop = false;
  float _volume = 1;
  float _pitch = 1;
  bool _playOnAwake = true;
  float _spatialBlend = 0;
  float _minDistance = 1;
  float _maxDistance = 500;
  bool _mute = false;
  Ref<AudioMixerGroup> _group;
  bool _registered = false;
};

}  // namespace engine
