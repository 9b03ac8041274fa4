// AudioClip: sound data — interleaved float samples with a channel count and a rate — loaded
// from WAV files or made in code. A file's samples are decoded when something first plays it
// where it can be heard; until then only its chunk headers have been read. The samples live in
// an immutable block shared with the mixer's voices, so the audio thread never touches the
// engine object itself. Create, load and play on the main thread; the shared sample block may
// be read from any thread.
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
  // The length of a block that carries no samples: a voice that nothing can hear only needs to
  // know how long its clip lasts.
  size_t silentFrames = 0;

  // Frames (samples per channel) in the block.
  [[nodiscard]] size_t FrameCount() const {
    return samples.empty() ? silentFrames : samples.size() / static_cast<size_t>(channels);
  }
};

class AudioClip : public Object {
 public:
  // Makes a clip from interleaved samples. Throws AudioFormatError for a channel count other
  // than 1 or 2, a frequency outside 1..384000 Hz, or a sample count that is not a whole number of frames.
  [[nodiscard]] static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels,
                                                         int frequency);
  // Opens a WAV file (16-bit PCM or 32-bit float, mono or stereo); the clip is named after the
  // file's stem. Reads the chunk headers only, so the length and shape are known at once and a
  // file that is unreadable, malformed or truncated throws AudioFormatError naming it here; the
  // samples are read by the first Data() or Samples().
  [[nodiscard]] static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);
  // Decodes WAV bytes held in memory; `name` appears in error messages.
  [[nodiscard]] static std::shared_ptr<AudioClip> FromWav(std::string name, std::span<const std::uint8_t> bytes);

  // Use Create, Load or FromWav; public for make_shared.
  AudioClip(std::string name, std::shared_ptr<const AudioClipData> data);
  AudioClip(std::string name, std::filesystem::path path, int channels, int frequency, size_t frames);

  // Channels per frame (1 or 2).
  [[nodiscard]] int Channels() const { return _channels; }
  // Frames per second.
  [[nodiscard]] int Frequency() const { return _frequency; }
  // Frames (samples per channel).
  [[nodiscard]] size_t FrameCount() const { return _frames; }
  // Interleaved samples in [-1, 1]; decodes a loaded file's samples on first call, as Data().
  [[nodiscard]] std::span<const float> Samples() const { return Data()->samples; }
  // Duration in seconds.
  [[nodiscard]] float Length() const;
  // The shared block the mixer plays from. A loaded file is decoded on the first call; when it
  // can no longer be read as it was at Load (removed or changed since), one error line naming
  // the file is logged and the clip stays silent for its length. Main thread only.
  [[nodiscard]] std::shared_ptr<const AudioClipData> Data() const;
  // A block as long as the clip without any samples, for voices that nothing can hear (no output
  // device): it never decodes anything. Main thread only.
  [[nodiscard]] std::shared_ptr<const AudioClipData> SilentData() const;

 private:
  [[nodiscard]] std::shared_ptr<const AudioClipData> Decode() const;

  int _channels = 1;
  int _frequency = 48000;
  size_t _frames = 0;
  std::filesystem::path _path;  // the file of a loaded clip whose samples are not read yet
  mutable std::shared_ptr<const AudioClipData> _data;
  mutable std::shared_ptr<const AudioClipData> _silent;
};

}  // namespace engine
