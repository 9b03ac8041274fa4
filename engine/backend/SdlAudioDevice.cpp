// SdlAudioDevice: SDL audio start-up and the pull callback. Depends on SDL2 and SdlLogRouting.
// Open, Close: main thread; Callback: SDL's audio thread.
#include "engine/backend/SdlAudioDevice.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/backend/SdlLibrary.h"
#include "engine/backend/SdlLogRouting.h"

namespace engine {

SdlAudioDevice::SdlAudioDevice() {
  // Before the drivers start: without a sound card they would print their reasons straight
  // to the terminal, ahead of the game's own line.
  RouteSdlMessagesToLog();
  if (Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
    throw std::runtime_error(fmt::format("no audio driver ({})", Sdl().GetError()));
  }
  const char* name = Sdl().GetCurrentAudioDriver();
  _driver = name != nullptr ? name : "unknown";
}

SdlAudioDevice::~SdlAudioDevice() {
  Close();
  Sdl().QuitSubSystem(SDL_INIT_AUDIO);
  if (Sdl().WasInit(SDL_INIT_EVERYTHING) == 0) Sdl().Quit();
}

void SdlAudioDevice::Open(int sampleRate, int channels, AudioRenderFunction render) {
  Close();
  _render = std::move(render);
  _channels = channels;
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(channels);
  want.samples = 1024;  // ~21 ms at 48 kHz: low latency without starving a busy frame
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the card wants, so the mixer's format holds.
  _device = Sdl().OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (_device == 0) throw std::runtime_error(fmt::format("cannot open the audio device ({})", Sdl().GetError()));
  Sdl().PauseAudioDevice(_device, 0);
}

void SdlAudioDevice::Close() {
  if (_device == 0) return;
  // Closing waits for a running callback, so the render function is never called afterwards.
  Sdl().CloseAudioDevice(_device);
  _device = 0;
  _render = nullptr;
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
  auto& device = *static_cast<SdlAudioDevice*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  const int frames = bytes / static_cast<int>(sizeof(float)) / device._channels;
  if (device._render) {
    device._render(out, frames);
  } else {
    std::fill(out, out + frames * device._channels, 0.0f);
  }
}

}  // namespace engine
