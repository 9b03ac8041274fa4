// Fuzz target: WAV files. A file either decodes into whole frames of samples or is refused with
// an AudioFormatError; anything else escapes and is reported.
// Depends on engine/audio WavReader. Fuzzer thread only.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavReader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const engine::AudioClipData clip = engine::DecodeWav(std::span<const std::uint8_t>(data, size), "fuzz.wav");
    if (clip.channels < 1 || clip.channels > 2 || clip.frequency <= 0)
      fuzz::Broken("a decoded clip has no usable channel count or rate");
    if (clip.samples.size() % static_cast<size_t>(clip.channels) != 0)
      fuzz::Broken("a decoded clip ends inside a frame");
    // What AudioClip::Load makes of the decoded samples.
    (void)engine::AudioClip::Create("fuzz", clip.samples, clip.channels, clip.frequency);
  } catch (const engine::AudioFormatError&) {
  }
  return 0;
}
