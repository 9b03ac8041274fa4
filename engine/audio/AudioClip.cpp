// AudioClip: construction, validation, and file loading in two steps (chunk headers at Load,
// samples at first audible play). Depends on WavReader and the engine's log.
// Main thread (engine objects are created there).
#include "engine/audio/AudioClip.h"

#include <fstream>

#include <fmt/format.h>

#include "engine/audio/WavReader.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Makes clips from memory or from WAV files, putting off the sample decoding of a file until it is
// needed. Load takes only the shape from the headers and keeps the path; the first Data call then
// runs Decode, which reopens the file, checks it against that shape and reads the samples. The
// result is cached in the clip, and a failed decode caches the silent block instead, so the file
// is not tried again. Create and FromWav supply their samples at construction and never reach
// Decode.
struct OpenedWav {
  std::ifstream in;
  WavLayout layout;
};

OpenedWav OpenWav(const std::filesystem::path& path) {
  OpenedWav wav{std::ifstream(path, std::ios::binary), {}};
  // The error-code overload does not throw its own exception type, so a missing file surfaces as
  // AudioFormatError, the one type Decode catches.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!wav.in || ec)
    throw AudioFormatError(fmt::format("{}: cannot open the sound file; check the path", path.string()));
  wav.layout = ReadWavLayout(wav.in, size, path.string());
  return wav;
}

}  // namespace

// Members are initialised in declaration order, and _data is declared after the shape fields, so
// the pointer is moved only once they have been read from it. Moving _data ahead of them in the
// class would break this.
AudioClip::AudioClip(std::string name, std::shared_ptr<const AudioClipData> data)
    : Object(std::move(name)),
      _channels(data->channels),
      _frequency(data->frequency),
      _frames(data->FrameCount()),
      _data(std::move(data)) {}

AudioClip::AudioClip(std::string name, std::filesystem::path path, int channels, int frequency, size_t frames)
    : Object(std::move(name)), _channels(channels), _frequency(frequency), _frames(frames), _path(std::move(path)) {}

float AudioClip::Length() const {
  // Divides in double because float holds whole numbers exactly only up to 16777216 frames, about
  // 350 seconds at 48000 Hz. For example, 66150 frames at 44100 Hz give 1.5 seconds.
  return static_cast<float>(static_cast<double>(_frames) / static_cast<double>(_frequency));
}

std::shared_ptr<const AudioClipData> AudioClip::Data() const {
  if (!_data) _data = Decode();
  return _data;
}

std::shared_ptr<const AudioClipData> AudioClip::SilentData() const {
  if (!_silent) {
    auto silent = std::make_shared<AudioClipData>();
    silent->channels = _channels;
    silent->frequency = _frequency;
    // With samples left empty, FrameCount falls back to this value, so the block reports the
    // clip's full length.
    silent->silentFrames = _frames;
    _silent = std::move(silent);
  }
  return _silent;
}

std::shared_ptr<const AudioClipData> AudioClip::Decode() const {
  try {
    OpenedWav wav = OpenWav(_path);
    const WavLayout& layout = wav.layout;
    // Callers may already have used the shape given at Load, so a different one is refused. Only
    // the shape is compared: an edit that keeps all three values passes, and its new samples are
    // played.
    if (layout.channels != _channels || layout.frequency != _frequency || layout.frames != _frames)
      throw AudioFormatError(fmt::format("{}: the file changed since it was loaded", _path.string()));
    std::vector<uint8_t> bytes(layout.dataBytes);
    // A fail bit left over from the header reading would make the seek and the read below fail.
    wav.in.clear();
    wav.in.seekg(static_cast<std::streamoff>(layout.dataOffset));
    wav.in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A read that ends early sets the fail bit, so a file cut short after the headers were read is
    // caught here.
    if (!wav.in) throw AudioFormatError(fmt::format("{}: reading the sound file failed", _path.string()));
    auto data = std::make_shared<AudioClipData>();
    data->channels = _channels;
    data->frequency = _frequency;
    data->samples = DecodeWavSamples(bytes, layout);
    return data;
  } catch (const AudioFormatError& e) {
    // Reported once: the silent block stands in for the samples from now on.
    Log::Error(fmt::format("sound clip \"{}\" plays silent: {}", Name(), e.what()));
    return SilentData();
  }
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
  // Has to come before the frame check, which divides by the channel count.
  if (channels != 1 && channels != 2)
    throw AudioFormatError(fmt::format("clip \"{}\": {} channels; use 1 (mono) or 2 (stereo)", name, channels));
  if (frequency <= 0 || frequency > 384000)
    throw AudioFormatError(fmt::format("clip \"{}\": frequency {} Hz; use 1..384000 Hz", name, frequency));
  // For example, 5 stereo samples are refused, while 6 make 3 frames.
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
  // The temporary closes its stream at the end of this statement, so a loaded clip holds no open
  // file while it waits for its first play.
  const WavLayout layout = OpenWav(path).layout;
  return std::make_shared<AudioClip>(path.stem().string(), path, layout.channels, layout.frequency, layout.frames);
}

}  // namespace engine
