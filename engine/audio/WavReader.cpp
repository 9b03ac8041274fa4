// WavReader: RIFF chunk walk and sample conversion. Depends on fmt for messages only.
// Any thread.
#include "engine/audio/WavReader.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace engine {
namespace {

// Turns RIFF/WAVE bytes into a checked layout and then into float samples. WalkChunks steps from
// chunk to chunk through a read callback, so the same checks serve DecodeWav, which slices memory,
// and ReadWavLayout, which seeks in a stream. ReadFormat accepts only encodings that Convert can
// handle, and every rejection leaves through Fail as an AudioFormatError. DecodeWavSamples relies
// on a layout that has passed those checks.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Little-endian, without a bounds check: the caller must know that at + 1 is inside the span.
uint16_t ReadU16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
  // Each byte is widened before shifting, since a byte of 0x80 or more shifted by 24 as an int
  // would reach the sign bit.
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
  // A stored rate above the int range turns negative here and is caught by the range check below.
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
  // Stereo 16-bit needs 2 * 16 / 8 = 4. Passing this also proves blockAlign is not zero, so
  // WalkChunks can divide by it.
  if (f.blockAlign != f.channels * f.bits / 8)
    Fail(what,
         fmt::format("block alignment {} does not match {} channels of {} bits", f.blockAlign, f.channels, f.bits));
  return f;
}

std::vector<float> Convert(std::span<const uint8_t> data, uint16_t encoding, int bits) {
  // Rounds down, so leftover bytes short of a whole sample are ignored. bits must be at least 8,
  // or this divides by zero.
  const size_t count = data.size() / static_cast<size_t>(bits / 8);
  std::vector<float> out(count);
  if (encoding == kFormatPcm) {
    // Going through int16_t restores the sign: 0x8000 becomes -32768 and then -1.0, while 0x7FFF
    // gives just under 1.0.
    for (size_t i = 0; i < count; ++i)
      out[i] = static_cast<float>(static_cast<int16_t>(ReadU16(data, i * 2))) / 32768.0f;
  } else {
    for (size_t i = 0; i < count; ++i) {
      // The value is assembled from bytes and its bits copied, so the data needs no alignment.
      // Nothing is clamped; samples beyond 1.0 pass through unchanged.
      uint32_t bits32 = ReadU32(data, i * 4);
      float v;
      std::memcpy(&v, &bits32, sizeof v);
      out[i] = v;
    }
  }
  return out;
}

// The chunk walk shared by whole images in memory and files read header by header:
// `read(offset, count)` gives `count` bytes at `offset`, all inside `total`, valid until the
// next call.
template <class Read>
WavLayout WalkChunks(uint64_t total, Read&& read, std::string_view what) {
  if (total < 12) Fail(what, fmt::format("the file has {} bytes, too few for a RIFF header", total));
  {
    const std::span<const uint8_t> head = read(0, 12);
    if (!IdIs(head, 0, "RIFF") || !IdIs(head, 8, "WAVE")) Fail(what, "not a RIFF/WAVE file");
  }
  // Filled in whichever order the chunks appear, with a repeated chunk replacing the earlier one.
  // Checks that need both wait until the loop ends.
  std::optional<Format> format;
  std::optional<WavLayout> data;
  uint64_t at = 12;
  // A 5-byte chunk at 12 has its body at 20 and its successor at 26, after the pad byte. Fewer
  // than 8 trailing bytes cannot hold a header and are ignored, as is a missing pad at the very
  // end.
  while (at + 8 <= total) {
    const std::span<const uint8_t> header = read(at, 8);
    // Taken out before the body is read, because that read may overwrite the bytes behind header.
    const uint32_t size = ReadU32(header, 4);
    const uint64_t body = at + 8;
    // The loop condition keeps body within total, so the subtraction cannot wrap.
    if (size > total - body) {
      Fail(what, fmt::format("the file is truncated: chunk \"{}\" declares {} bytes but {} remain",
                             std::string(reinterpret_cast<const char*>(header.data()), 4), size, total - body));
    }
    if (IdIs(header, 0, "fmt ")) {
      format = ReadFormat(read(body, size), what);
    } else if (IdIs(header, 0, "data")) {
      data = WavLayout{.dataOffset = body, .dataBytes = size};
    }
    // Chunks are word-aligned: an odd size is followed by one pad byte.
    at = body + size + (size & 1u);
  }
  if (!format) Fail(what, "the \"fmt \" chunk is missing");
  if (!data) Fail(what, "the \"data\" chunk is missing (the file may be truncated)");
  if (data->dataBytes % static_cast<uint64_t>(format->blockAlign) != 0)
    Fail(what, fmt::format("the data chunk ends inside a frame ({} bytes, frames of {})", data->dataBytes,
                           format->blockAlign));
  WavLayout layout = *data;
  layout.channels = format->channels;
  layout.frequency = format->frequency;
  layout.encoding = format->encoding;
  layout.bits = format->bits;
  // Exact, because the remainder was checked above: 4000 bytes in 4-byte frames make 1000 frames.
  layout.frames = static_cast<size_t>(layout.dataBytes / static_cast<uint64_t>(format->blockAlign));
  return layout;
}

}  // namespace

AudioClipData DecodeWav(std::span<const uint8_t> bytes, std::string_view what) {
  const WavLayout layout = WalkChunks(
      bytes.size(), [&](uint64_t at, uint64_t count) { return bytes.subspan(at, count); }, what);
  AudioClipData out;
  out.channels = layout.channels;
  out.frequency = layout.frequency;
  // The walk has already proved that this range lies inside bytes.
  out.samples = DecodeWavSamples(bytes.subspan(layout.dataOffset, layout.dataBytes), layout);
  return out;
}

WavLayout ReadWavLayout(std::istream& in, uint64_t size, std::string_view what) {
  std::vector<uint8_t> buffer;
  return WalkChunks(
      size,
      [&](uint64_t at, uint64_t count) {
        // Reusing one buffer is what ends the life of the previously returned span.
        buffer.resize(count);
        // A fail state left on the stream would make the seek fail, so it is cleared first.
        in.clear();
        in.seekg(static_cast<std::streamoff>(at));
        in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(count));
        if (!in) Fail(what, fmt::format("reading {} bytes at offset {} failed", count, at));
        return std::span<const uint8_t>(buffer);
      },
      what);
}

std::vector<float> DecodeWavSamples(std::span<const uint8_t> data, const WavLayout& layout) {
  return Convert(data, layout.encoding, layout.bits);
}

}  // namespace engine
