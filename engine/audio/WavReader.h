// WavReader: a small RIFF/WAVE decoder for the formats the game ships (16-bit PCM and 32-bit
// IEEE float, mono or stereo, plain or extensible format chunk). No engine dependencies;
// pure functions, callable from any thread.
#pragma once

#include <cstdint>
#include <istream>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Decodes a whole WAV image into float samples. Throws AudioFormatError whose message starts
// with `what` (a file name) and says what is wrong: not RIFF/WAVE, truncated chunk, missing
// "fmt " or "data" chunk, or an unsupported encoding, channel count or bit depth.
[[nodiscard]] AudioClipData DecodeWav(std::span<const std::uint8_t> bytes, std::string_view what);

// Where a WAV file keeps its samples and how they are encoded, as its chunk headers say.
struct WavLayout {
  int channels = 1;
  int frequency = 48000;
  size_t frames = 0;
  std::uint16_t encoding = 1;  // 1 PCM, 3 IEEE float
  int bits = 16;
  std::uint64_t dataOffset = 0;  // of the "data" chunk's first byte
  std::uint64_t dataBytes = 0;

  friend bool operator==(const WavLayout&, const WavLayout&) = default;
};

// Reads only the chunk headers and the "fmt " chunk of a WAV file of `size` bytes through
// `in`, so a clip's length and shape are known without decoding it. Fails exactly as DecodeWav
// would on the whole file (the sample values themselves cannot be malformed); a failing read is
// an AudioFormatError too.
[[nodiscard]] WavLayout ReadWavLayout(std::istream& in, std::uint64_t size, std::string_view what);

// Converts the bytes of the "data" chunk of a file with `layout` into float samples; `data`
// must hold layout.dataBytes bytes.
[[nodiscard]] std::vector<float> DecodeWavSamples(std::span<const std::uint8_t> data, const WavLayout& layout);

}  // namespace engine
