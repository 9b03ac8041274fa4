// AudioSystem: the software mixer of a world — the voices of every audio source (a main voice
// and layered one-shots), spatial attenuation against the active listener, mixer-group gains,
// and output as interleaved float stereo at 48 kHz to an IAudioDevice, or, headless, nothing.
// Voice progress follows the mixed frame count. A pulling device mixes on its own thread;
// otherwise, once per frame after the late hooks, the system mixes (pushing device) or just
// advances (no device) round(unscaled frame time × 48000) frames, so headless play time tracks
// Time::UnscaledDeltaTime(). Control and sources are main thread only; Mix and Advance may run
// on the audio thread — the voice list is behind a mutex held only to copy and write back.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class AudioSource;
class AudioListener;

// How a source's voices sound this frame: per-channel gain (volume, mute, mixer groups,
// distance and panning folded in) and pitch.
struct VoiceParams {
  float gainLeft = 1;
  float gainRight = 1;
  float pitch = 1;
};

class AudioSystem : public WorldSystem {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  AudioSystem();
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // ---- output (main thread) ----

  // Replaces the output device (null: headless). The old one is closed, the new one opened at
  // 48 kHz stereo with Mix as its render function.
  void SetDevice(std::unique_ptr<IAudioDevice> device);
  // The device in use, or null when headless.
  [[nodiscard]] IAudioDevice* Device() const { return _device.get(); }

  // ---- rendering (any thread) ----

  // Overwrites `frames` stereo frames at `out` with the mix of every playing voice, clipped to
  // [-1, 1], and advances the voices. Voices that end (non-looping) are removed.
  void Mix(float* out, int frames);
  // Advances every playing voice by `frames` output frames without producing sound.
  void Advance(int frames);
  // Voices alive now, paused ones included (diagnostics and tests).
  [[nodiscard]] size_t VoiceCount() const;

  // ---- sources and listeners (main thread; called by the components) ----

  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  void Register(AudioListener& listener);
  void Unregister(AudioListener& listener);
  // The listener sounds are heard from: the first enabled one, or null.
  [[nodiscard]] AudioListener* ActiveListener() const;
  // The gains and pitch of a source as heard now.
  [[nodiscard]] VoiceParams ParamsFor(const AudioSource& source) const;

  // Voice control by source instance id. Starting a main voice replaces the source's previous
  // main voice; one-shots are independent voices.
  void StartMainVoice(int source, std::shared_ptr<const AudioClipData> clip, bool loop, VoiceParams params);
  void StartOneShot(int source, std::shared_ptr<const AudioClipData> clip, float volumeScale, VoiceParams params);
  // Removes every voice of the source.
  void StopVoices(int source);
  void SetPaused(int source, bool paused);
  void SetMainLoop(int source, bool loop);
  // True when the source has an unpaused voice.
  [[nodiscard]] bool IsPlaying(int source) const;
  // Seconds into the clip of the source's main voice; false when it has none.
  [[nodiscard]] bool MainVoiceTime(int source, double& seconds) const;
  // Moves the main voice to `seconds` into its clip (clamped to the clip); ignored without one.
  void SetMainVoiceTime(int source, double seconds);

  // Pushes this frame's gains, then mixes or advances unless the device pulls.
  void OnLateUpdate() override;

 private:
  struct Voice {
    uint64_t id = 0;
    int source = 0;
    bool main = false;
    std::shared_ptr<const AudioClipData> clip;
    double position = 0;  // frames into the clip
    bool loop = false;
    bool paused = false;
    float volumeScale = 1;
    VoiceParams params;
    uint32_t seeks = 0;  // main-thread position changes; a render's result is dropped when this moved
  };

  void Render(float* out, int frames);
  static bool RenderVoice(Voice& voice, float* out, int frames);
  void AddVoice(Voice voice);

  mutable std::mutex _voiceMutex;  // guards _voices and _nextVoiceId
  std::vector<Voice> _voices;      // sorted by id (ids only grow)
  uint64_t _nextVoiceId = 1;

  std::mutex _renderMutex;  // one render at a time; guards _snapshot
  std::vector<Voice> _snapshot;
  std::vector<float> _pushBuffer;  // main thread only (pushing devices)

  std::unique_ptr<IAudioDevice> _device;
  double _pendingFrames = 0;  // fractional frames carried between frames
  std::vector<AudioSource*> _sources;
  std::vector<AudioListener*> _listeners;
};

}  // namespace engine
