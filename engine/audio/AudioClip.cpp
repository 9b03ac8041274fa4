// AudioClip: construction, validation and file loading. Depends on WavReader.
// Main thread (engine objects are created there).
#include "engine/audio/AudioClip.h"

#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/audio/WavReader.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::shared_ptr<const AudioClipData> data)
    : Object(std::move(name)), _data(std::move(data)) {}

float AudioClip::Length() const {
  return static_cast<float>(static_cast<double>(FrameCount()) / static_cast<double>(_data->frequency));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
  if (channels != 1 && channels != 2)
    throw AudioFormatError(fmt::format("clip \"{}\": {} channels; use 1 (mono) or 2 (stereo)", name, channels));
  if (frequency <= 0 || frequency > 384000)
    throw AudioFormatError(fmt::format("clip \"{}\": frequency {} Hz; use 1..384000 Hz", name, frequency));
  if (samples.size() % static_cast<size_t>(channels) != 0)
    throw AudioFormatError(fmt::format("clip \"{}\": {} samples is not a whole number of {}-channel frames", name,
                                       samples.size(), channels));
  auto data = std::make_shared<AudioClipData>();
  data->samples = std::move(samples);
  data->channels = channels;
  data->frequency = frequency;
  return std::make_shared<AudioClip>(std::move(name), std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes) {
  auto data = std::make_shared<AudioClipData>(DecodeWav(bytes, name));
  return std::make_shared<AudioClip>(std::move(name), std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AudioFormatError(fmt::format("{}: cannot open the sound file; check the path", path.string()));
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw AudioFormatError(fmt::format("{}: reading the sound file failed", path.string()));
  auto data = std::make_shared<AudioClipData>(DecodeWav(bytes, path.string()));
  return std::make_shared<AudioClip>(path.stem().string(), std::move(data));
}

}  // namespace engine
