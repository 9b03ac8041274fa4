// WavReader: a small RIFF/WAVE decoder for the formats the game ships (16-bit PCM and 32-bit
// IEEE float, mono or stereo, plain or extensible format chunk). No engine dependencies;
// pure functions, callable from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// Decodes a whole WAV image into float samples. Throws AudioFormatError whose message starts
// with `what` (a file name) and says what is wrong: not RIFF/WAVE, truncated chunk, missing
// "fmt " or "data" chunk, or an unsupported encoding, channel count or bit depth.
[[nodiscard]] AudioClipData DecodeWav(std::span<const std::uint8_t> bytes, std::string_view what);

}  // namespace engine
