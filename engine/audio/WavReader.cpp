// WavReader: RIFF chunk walk and sample conversion. Depends on fmt for messages only.
// Any thread.
#include "engine/audio/WavReader.h"

#include <cstring>
#include <optional>
#include <string>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t ReadU16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
bool IdIs(std::span<const uint8_t> b, size_t at, const char* id) { return std::memcmp(b.data() + at, id, 4) == 0; }

struct Format {
  uint16_t encoding = 0;
  int channels = 0;
  int frequency = 0;
  int bits = 0;
  int blockAlign = 0;
};

[[noreturn]] void Fail(std::string_view what, std::string_view problem) {
  throw AudioFormatError(fmt::format("{}: {}; save it as a 16-bit PCM or 32-bit float WAV file", what, problem));
}

Format ReadFormat(std::span<const uint8_t> chunk, std::string_view what) {
  if (chunk.size() < 16) Fail(what, fmt::format("the \"fmt \" chunk has {} bytes, fewer than 16", chunk.size()));
  Format f;
  f.encoding = ReadU16(chunk, 0);
  f.channels = ReadU16(chunk, 2);
  f.frequency = static_cast<int>(ReadU32(chunk, 4));
  f.blockAlign = ReadU16(chunk, 12);
  f.bits = ReadU16(chunk, 14);
  if (f.encoding == kFormatExtensible) {
    // The real encoding is the first two bytes of the sub-format GUID.
    if (chunk.size() < 26) Fail(what, "the extensible \"fmt \" chunk is too short to name its sub-format");
    f.encoding = ReadU16(chunk, 24);
  }
  if (f.encoding != kFormatPcm && f.encoding != kFormatFloat)
    Fail(what, fmt::format("encoding {} is not supported (only PCM and IEEE float are)", f.encoding));
  if (f.encoding == kFormatPcm && f.bits != 16) Fail(what, fmt::format("{}-bit PCM is not supported", f.bits));
  if (f.encoding == kFormatFloat && f.bits != 32) Fail(what, fmt::format("{}-bit float is not supported", f.bits));
  if (f.channels != 1 && f.channels != 2)
    Fail(what, fmt::format("{} channels are not supported (1 or 2 are)", f.channels));
  if (f.frequency <= 0 || f.frequency > 384000)
    Fail(what, fmt::format("sample rate {} Hz is out of range", f.frequency));
  if (f.blockAlign != f.channels * f.bits / 8)
    Fail(what,
         fmt::format("block alignment {} does not match {} channels of {} bits", f.blockAlign, f.channels, f.bits));
  return f;
}

std::vector<float> Convert(std::span<const uint8_t> data, const Format& f) {
  const size_t count = data.size() / static_cast<size_t>(f.bits / 8);
  std::vector<float> out(count);
  if (f.encoding == kFormatPcm) {
    for (size_t i = 0; i < count; ++i)
      out[i] = static_cast<float>(static_cast<int16_t>(ReadU16(data, i * 2))) / 32768.0f;
  } else {
    for (size_t i = 0; i < count; ++i) {
      uint32_t bits = ReadU32(data, i * 4);
      float v;
      std::memcpy(&v, &bits, sizeof v);
      out[i] = v;
    }
  }
  return out;
}

}  // namespace

AudioClipData DecodeWav(std::span<const uint8_t> bytes, std::string_view what) {
  if (bytes.size() < 12) Fail(what, fmt::format("the file has {} bytes, too few for a RIFF header", bytes.size()));
  if (!IdIs(bytes, 0, "RIFF") || !IdIs(bytes, 8, "WAVE")) Fail(what, "not a RIFF/WAVE file");

  std::optional<Format> format;
  std::optional<std::span<const uint8_t>> data;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint32_t size = ReadU32(bytes, at + 4);
    const size_t body = at + 8;
    if (size > bytes.size() - body) {
      Fail(what,
           fmt::format("the file is truncated: chunk \"{}\" declares {} bytes but {} remain",
                       std::string(reinterpret_cast<const char*>(bytes.data() + at), 4), size, bytes.size() - body));
    }
    auto chunk = bytes.subspan(body, size);
    if (IdIs(bytes, at, "fmt ")) {
      format = ReadFormat(chunk, what);
    } else if (IdIs(bytes, at, "data")) {
      data = chunk;
    }
    // Chunks are word-aligned: an odd size is followed by one pad byte.
    at = body + size + (size & 1u);
  }
  if (!format) Fail(what, "the \"fmt \" chunk is missing");
  if (!data) Fail(what, "the \"data\" chunk is missing (the file may be truncated)");
  if (data->size() % static_cast<size_t>(format->blockAlign) != 0)
    Fail(what,
         fmt::format("the data chunk ends inside a frame ({} bytes, frames of {})", data->size(), format->blockAlign));

  AudioClipData out;
  out.channels = format->channels;
  out.frequency = format->frequency;
  out.samples = Convert(*data, *format);
  return out;
}

}  // namespace engine
