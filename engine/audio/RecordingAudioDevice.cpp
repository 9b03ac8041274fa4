// RecordingAudioDevice: the recorder behind the test device. Any thread.
#include "engine/audio/RecordingAudioDevice.h"

namespace engine {

// Gathers audio into one growing buffer, either handed in through Submit or produced by Pull from
// the render function that Open stored. One mutex guards the buffer, format and render function,
// and Recorded returns a copy, so later blocks don't change a caller's result. Close drops the
// render function but keeps the recording, which lasts until Clear.
void RecordingAudioDevice::Open(int sampleRate, int channels, AudioRenderFunction render) {
  std::lock_guard lock(_mutex);
  _open = true;
  _sampleRate = sampleRate;
  _channels = channels;
  _render = std::move(render);
}

void RecordingAudioDevice::Close() {
  std::lock_guard lock(_mutex);
  _open = false;
  _render = nullptr;
}

void RecordingAudioDevice::Submit(std::span<const float> samples) {
  std::lock_guard lock(_mutex);
  _recorded.insert(_recorded.end(), samples.begin(), samples.end());
  ++_blocks;
}

std::vector<float> RecordingAudioDevice::Pull(int frames) {
  AudioRenderFunction render;
  int channels;
  {
    std::lock_guard lock(_mutex);
    if (!_open || !_render || frames <= 0) return {};
    // Copied so the lock is released before rendering; a render function that called back into
    // this device would otherwise deadlock.
    render = _render;
    channels = _channels;
  }
  // Starts as zeros: 480 stereo frames give 960 floats.
  std::vector<float> block(static_cast<size_t>(frames) * static_cast<size_t>(channels));
  render(block.data(), frames);
  std::lock_guard lock(_mutex);
  _recorded.insert(_recorded.end(), block.begin(), block.end());
  ++_blocks;
  return block;
}

bool RecordingAudioDevice::IsOpen() const {
  std::lock_guard lock(_mutex);
  return _open;
}
int RecordingAudioDevice::SampleRate() const {
  std::lock_guard lock(_mutex);
  return _sampleRate;
}
int RecordingAudioDevice::Channels() const {
  std::lock_guard lock(_mutex);
  return _channels;
}
std::vector<float> RecordingAudioDevice::Recorded() const {
  std::lock_guard lock(_mutex);
  return _recorded;
}
int RecordingAudioDevice::BlockCount() const {
  std::lock_guard lock(_mutex);
  return _blocks;
}
void RecordingAudioDevice::Clear() {
  std::lock_guard lock(_mutex);
  _recorded.clear();
  _blocks = 0;
}

}  // namespace engine
