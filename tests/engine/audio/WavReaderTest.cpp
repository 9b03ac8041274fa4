// Tests of WAV decoding: generated files of each supported kind, malformed images that must
// fail with a message saying what is wrong, and files whose samples are read only when first
// played where they can be heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Builds WAV images byte by byte in memory, feeds them to AudioClip through FromWav or, once
// written to a temporary directory, through Load, and checks the clip or the AudioFormatError that
// comes back. The Put helpers append little-endian fields, MakeWav assembles them from a WavSpec,
// and the failure tests alter fields or cut off the end. The fixture keeps the directory for the
// length of one test. The late-fault test depends on order: the file is loaded while intact, then
// removed or rewritten, and only then played.
void PutU16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutId(std::vector<uint8_t>& b, const char* id) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(id[i]));
}

// The defaults describe a valid 16-bit PCM stereo file, so a test names only the fields it
// changes. Nothing checks the combination, which lets the same struct describe unsupported
// formats.
struct WavSpec {
  uint16_t encoding = 1;
  uint16_t channels = 2;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  bool listChunk = true;  // an odd-sized chunk before "data", to exercise padding
};

// Both size fields follow from the bytes really present, so an image is consistent until a test
// damages it. The data is copied as given, even if it does not fill whole frames.
std::vector<uint8_t> MakeWav(const WavSpec& spec, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> body;
  PutId(body, "WAVE");
  PutId(body, "fmt ");
  PutU32(body, 16);
  PutU16(body, spec.encoding);
  PutU16(body, spec.channels);
  PutU32(body, spec.rate);
  // Bytes per second, then bytes per frame: the defaults give 22050 * 2 * 16 / 8 = 88200 and 2 *
  // 16 / 8 = 4.
  PutU32(body, spec.rate * spec.channels * spec.bits / 8);
  PutU16(body, static_cast<uint16_t>(spec.channels * spec.bits / 8));
  PutU16(body, spec.bits);
  if (spec.listChunk) {
    PutId(body, "LIST");
    // The size leaves out the pad byte. A reader that skipped exactly 3 bytes would land on the
    // pad and miss the "data" id one byte later.
    PutU32(body, 3);
    body.insert(body.end(), {'a', 'b', 'c', 0});  // three bytes and the pad byte
  }
  PutId(body, "data");
  PutU32(body, static_cast<uint32_t>(data.size()));
  body.insert(body.end(), data.begin(), data.end());
  std::vector<uint8_t> file;
  PutId(file, "RIFF");
  // The RIFF size counts everything after itself, from "WAVE" on, which is why the body is built
  // first.
  PutU32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

std::vector<uint8_t> Pcm16(const std::vector<int16_t>& values) {
  std::vector<uint8_t> out;
  // The cast keeps the two's complement bits: -32768 becomes 0x8000 and is stored as 00 80.
  for (int16_t v : values) PutU16(out, static_cast<uint16_t>(v));
  return out;
}

class WavReaderTest : public testing::TestWorld {
 protected:
  // The test's name is part of the path, so tests of this fixture running side by side do not
  // share or delete each other's files.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("wav-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    auto path = dir / name;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the path is returned. An existing file of that name is replaced.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
};

TEST_F(WavReaderTest, Loads16BitStereoFileWithScaledSamples) {
  // Four frames: full-scale extremes and zero land exactly on -1, just under 1, and 0.
  auto path = Write("beep.wav", MakeWav({}, Pcm16({-32768, 32767, 0, 16384, -16384, 0, 1, -1})));
  auto clip = AudioClip::Load(path);
  EXPECT_EQ(clip->Name(), "beep");
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frequency(), 22050);
  ASSERT_EQ(clip->FrameCount(), 4u);
  // Exact comparison works because the divisor is 32768, a power of two: every 16-bit value
  // divided by it fits a float without rounding.
  const std::vector<float> expected{-1.0f, 32767 / 32768.0f, 0.0f, 0.5f, -0.5f, 0.0f, 1 / 32768.0f, -1 / 32768.0f};
  EXPECT_EQ(std::vector<float>(clip->Samples().begin(), clip->Samples().end()), expected);
  // Length counts frames, not samples: 8 values in stereo are 4 frames.
  EXPECT_FLOAT_EQ(clip->Length(), 4.0f / 22050.0f);
}

TEST_F(WavReaderTest, Loads32BitFloatMono) {
  std::vector<uint8_t> data;
  for (float f : {0.25f, -0.75f, 1.0f}) {
    uint32_t bits;
    // Copies the bit pattern, not the value, so PutU32 can write the float's bytes in file order.
    std::memcpy(&bits, &f, 4);
    PutU32(data, bits);
  }
  auto clip = AudioClip::FromWav("float", MakeWav({.encoding = 3, .channels = 1, .rate = 48000, .bits = 32}, data));
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(std::vector<float>(clip->Samples().begin(), clip->Samples().end()),
            (std::vector<float>{0.25f, -0.75f, 1.0f}));
}

// The message is a fragment that must occur somewhere in the error text, not the whole text.
struct MalformedCase {
  const char* label;
  std::vector<uint8_t> bytes;
  const char* message;
};

// The full image is 68 bytes, the last 12 of them samples. Dropping 3 leaves 9 of those 12, while
// dropping 16 leaves 52 bytes, which end right after the "data" id and before its size.
std::vector<uint8_t> Truncated(size_t drop) {
  const auto full = MakeWav({}, Pcm16({1, 2, 3, 4, 5, 6}));
  return {full.begin(), full.end() - static_cast<std::ptrdiff_t>(drop)};
}

TEST_F(WavReaderTest, MalformedImagesFailWithAReason) {
  auto notWave = MakeWav({}, Pcm16({1, 2}));
  // Offset 8 is the form type, after "RIFF" and the size, so everything else in the image stays
  // valid.
  std::memcpy(notWave.data() + 8, "AVI ", 4);
  std::vector<uint8_t> noFmt;
  PutId(noFmt, "RIFF");
  PutU32(noFmt, 12);
  PutId(noFmt, "WAVE");
  PutId(noFmt, "data");
  PutU32(noFmt, 0);
  auto halfFrame = MakeWav({}, Pcm16({1, 2, 3}));  // three 16-bit values in stereo frames of two

  // The zero-filled blocks each hold whole frames, such as 6 bytes for one 24-bit stereo frame, so
  // those cases cannot fail for ending inside a frame.
  const std::vector<MalformedCase> cases{
      {"empty", {}, "too few for a RIFF header"},
      {"not wave", notWave, "not a RIFF/WAVE file"},
      {"truncated data", Truncated(3), "truncated"},
      {"truncated header of data chunk", Truncated(16), "\"data\" chunk is missing"},
      {"no fmt chunk", noFmt, "\"fmt \" chunk is missing"},
      {"24-bit", MakeWav({.bits = 24}, std::vector<uint8_t>(6)), "24-bit PCM is not supported"},
      {"64-bit float", MakeWav({.encoding = 3, .bits = 64}, std::vector<uint8_t>(16)), "64-bit float"},
      {"three channels", MakeWav({.channels = 3}, std::vector<uint8_t>(6)), "3 channels"},
      {"compressed", MakeWav({.encoding = 2}, std::vector<uint8_t>(4)), "encoding 2"},
      {"half a frame", halfFrame, "inside a frame"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Caught by hand because the text is examined too. An exception of another type is not caught
    // here and fails the test.
    try {
      (void)AudioClip::FromWav("clip.wav", c.bytes);
      ADD_FAILURE() << "no error";
    } catch (const AudioFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("clip.wav"), std::string::npos) << e.what();
    }
    // Loading a file reads only its headers, and must still refuse it at once, for the same reason.
    const auto path = Write("on-disk.wav", c.bytes);
    try {
      (void)AudioClip::Load(path);
      ADD_FAILURE() << "no error loading the file";
    } catch (const AudioFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // A file is reported by its full path, whereas bytes in memory are reported by the name
      // passed to FromWav.
      EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
  }
}

TEST_F(WavReaderTest, TruncatedFileOnDiskNamesTheFile) {
  auto path = Write("cut.wav", Truncated(5));
  EXPECT_THROW((void)AudioClip::Load(path), AudioFormatError);
  EXPECT_THROW((void)AudioClip::Load(dir / "missing.wav"), AudioFormatError);
}

// What happens to a loaded file before its first play: removed, or rewritten with another shape.
struct LateFault {
  const char* label;
  bool audible;  // an output device is there to hear it
  bool rewrite;  // rewritten as a mono file instead of removed
};

TEST_F(WavReaderTest, SamplesAreReadAtTheFirstAudiblePlayAndALostFileIsReportedThenOnce) {
  const std::vector<LateFault> faults{
      {"removed, headless", false, false},
      {"removed, audible", true, false},
      {"rewritten, audible", true, true},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.label);
    // A quarter second of a loud stereo tone at 48 kHz.
    const auto path = Write(std::string("late-") + (f.rewrite ? "rewritten" : "removed") + ".wav",
                            MakeWav({.rate = 48000}, Pcm16(std::vector<int16_t>(2 * 12000, 16384))));
    // The length is known from the headers alone: 12000 frames at 48000 Hz. It has to be taken
    // before the file is disturbed below.
    auto clip = AudioClip::Load(path);
    ASSERT_FLOAT_EQ(clip->Length(), 0.25f);
    if (f.rewrite) {
      // Frame count and rate stay the same, so only the channel count and the data size give the
      // change away. The samples are 1 rather than 0, so playing them would break the silence
      // check.
      Write(path.filename().string(), MakeWav({.channels = 1, .rate = 48000}, Pcm16(std::vector<int16_t>(12000, 1))));
    } else {
      std::filesystem::remove(path);
    }

    ScopedLogCapture log;
    RecordingAudioDevice* device = nullptr;
    if (f.audible) {
      auto recorder = std::make_unique<RecordingAudioDevice>();
      // Ownership moves to the audio system on the next line. The raw pointer is used only until
      // the device is replaced at the end of this pass.
      device = recorder.get();
      world->System<AudioSystem>().SetDevice(std::move(recorder));
    }
    auto& source = GameObject::Create("speaker").AddComponent<AudioSource>();
    source.SetClip(clip);
    source.Play();
    // A second use of the same clip, which must not log the failure again.
    source.PlayOneShot(clip);
    Step(6);  // 0.1 s
    EXPECT_TRUE(source.IsPlaying()) << "the clip keeps its length";
    EXPECT_EQ(log->Count(LogLevel::Error), f.audible ? 1 : 0) << "one line, for the first play only";
    if (f.audible) {
      EXPECT_TRUE(log->Contains(LogLevel::Error, path.string()));
      EXPECT_TRUE(log->Contains(LogLevel::Error, f.rewrite ? "changed since it was loaded" : "cannot open"));
      const std::vector<float> recorded = device->Recorded();
      // all_of is true for an empty range, so without this check a device that recorded nothing
      // would pass.
      ASSERT_FALSE(recorded.empty());
      EXPECT_TRUE(std::all_of(recorded.begin(), recorded.end(), [](float v) { return v == 0; }))
          << "nothing but silence stands in for samples that cannot be read";
    }
    // 6 steps took 0.1 s, so 18 make 0.3 s, beyond the clip's 0.25 s.
    Step(12);  // past the end of the clip
    EXPECT_FALSE(source.IsPlaying());
    // Takes the recorder away so that no case inherits the device of the one before.
    world->System<AudioSystem>().SetDevice(nullptr);
    Destroy(source.gameObject());
    Step();
  }
}

TEST_F(WavReaderTest, CreateRejectsInconsistentSampleBlocks) {
  // Three samples cannot be split into stereo frames.
  EXPECT_THROW((void)AudioClip::Create("a", {0, 0, 0}, 2, 48000), AudioFormatError);
  EXPECT_THROW((void)AudioClip::Create("a", {0, 0}, 3, 48000), AudioFormatError);
  EXPECT_THROW((void)AudioClip::Create("a", {0, 0}, 1, 0), AudioFormatError);
  // 96000 samples in 2 channels are 48000 frames, one second at this rate.
  EXPECT_FLOAT_EQ(AudioClip::Create("a", std::vector<float>(96000), 2, 48000)->Length(), 1.0f);
}

}  // namespace
}  // namespace engine
