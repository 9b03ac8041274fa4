// AudioClip: decoded sound data — interleaved float samples with a channel count and a rate —
// loaded from WAV files or made in code. The samples live in an immutable block shared with
// the mixer's voices, so the audio thread never touches the engine object itself.
// Create and load on the main thread; the shared sample block may be read from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A sound file or sample block that cannot be used: truncated, malformed or of an unsupported kind.
class AudioFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The immutable sample data of a clip; voices hold it by shared pointer while they play.
struct AudioClipData {
  std::vector<float> samples;  // interleaved, channels values per frame
  int channels = 1;
  int frequency = 48000;

  // Frames (samples per channel) in the block.
  [[nodiscard]] size_t FrameCount() const { return samples.size() / static_cast<size_t>(channels); }
};

class AudioClip : public Object {
 public:
  // Makes a clip from interleaved samples. Throws AudioFormatError for a channel count other
  // than 1 or 2, a frequency outside 1..384000 Hz, or a sample count that is not a whole number of frames.
  [[nodiscard]] static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels,
                                                         int frequency);
  // Decodes a WAV file (16-bit PCM or 32-bit float, mono or stereo); the clip is named after the
  // file's stem. Throws AudioFormatError naming the file when it is unreadable or malformed.
  [[nodiscard]] static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);
  // Decodes WAV bytes held in memory; `name` appears in error messages.
  [[nodiscard]] static std::shared_ptr<AudioClip> FromWav(std::string name, std::span<const std::uint8_t> bytes);

  // Use Create, Load or FromWav; public for make_shared.
  AudioClip(std::string name, std::shared_ptr<const AudioClipData> data);

  // Channels per frame (1 or 2).
  [[nodiscard]] int Channels() const { return _data->channels; }
  // Frames per second.
  [[nodiscard]] int Frequency() const { return _data->frequency; }
  // Frames (samples per channel).
  [[nodiscard]] size_t FrameCount() const { return _data->FrameCount(); }
  // Interleaved samples in [-1, 1].
  [[nodiscard]] std::span<const float> Samples() const { return _data->samples; }
  // Duration in seconds.
  [[nodiscard]] float Length() const;
  // The shared block the mixer plays from.
  [[nodiscard]] const std::shared_ptr<const AudioClipData>& Data() const { return _data; }

 private:
  std::shared_ptr<const AudioClipData> _data;
};

}  // namespace engine
