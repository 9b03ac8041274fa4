// SdlAudioDevice: the sound card through SDL's audio subsystem. SDL's audio thread pulls
// interleaved float frames from the engine's mixer through the render function. Opening
// fails with a runtime error when no audio device can be had (the caller plays silent).
// Depends on SDL2 and engine/audio. Open, Close: main thread; the render function runs on
// SDL's audio thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice final : public IAudioDevice {
 public:
  // Starts SDL's audio subsystem; a runtime error naming SDL's reason when there is none.
  SdlAudioDevice();
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Opens the default output; a runtime error when it cannot be opened.
  void Open(int sampleRate, int channels, AudioRenderFunction render) override;
  void Close() override;
  [[nodiscard]] bool Pulls() const override { return true; }
  void Submit(std::span<const float> /*samples*/) override {}

  // SDL's name of the audio driver in use.
  [[nodiscard]] const std::string& DriverName() const { return _driver; }

 private:
  static void Callback(void* self, uint8_t* stream, int bytes);

  uint32_t _device = 0;
  int _channels = 2;
  AudioRenderFunction _render;
  std::string _driver;
};

}  // namespace engine
