// Tests of the packet loader: status texts, the haptic pulse, progress, failing packets.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/startup/VornPacket.h"
#include "core/startup/VornPacketLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/services/FakeServices.h"
#include "engine/services/Services.h"
#include "tests/core/support/FrameworkTestWorld.h"

namespace vorn {
namespace {

// A packet that reports 50 % then 100 % over two frames, or fails.
class SteppedPacket : public VornPacketAsset<SteppedPacket> {
 public:
  // Load reads this after its first frame, so it has to be set before the run starts. A failing
  // packet throws before it has reported any progress.
  bool fail = false;
  // The two reports come in different frames, so each reaches the listeners as a text of its own.
  // The report of 100 is what raises the loaded flag, which a failing packet therefore never does.
  engine::Task<> Load() override {
    co_await engine::DelayFrame(1);
    if (fail) throw std::runtime_error("packet broke");
    SetProgress(50);
    co_await engine::DelayFrame(1);
    SetProgress(100);
  }
};

}  // namespace
}  // namespace vorn

template <>
struct engine::Fields<vorn::SteppedPacket> {
  // A specialization of an engine template cannot be written inside namespace vorn, so the
  // namespaces are closed before it and opened again after it. It can name a type from the unnamed
  // namespace because both are in the same translation unit.
  static constexpr std::string_view Name = "SteppedPacket";
  static constexpr auto List = std::make_tuple(engine::Field("namePacket", &vorn::VornPacket::namePacket));
};

namespace vorn {
namespace {

// Gives each test its own packet loader, with listeners that record the status texts and count the
// ends of runs. Tests add packets, start a run, step until it ends and then compare the records.
class VornPacketLoaderTest : public testing::FrameworkTestWorld {
 protected:
  VornPacketLoaderTest() {
    auto fake = std::make_unique<engine::FakeHaptics>();
    // The pointer has to be taken before the move gives the fake to Services. It does not own the
    // fake and is valid only while Services keeps it.
    haptics = fake.get();
    engine::Services::SetHaptics(std::move(fake));
    loader = std::make_shared<VornPacketLoader>();
    // The listeners are added before any run, because the first status text is sent from inside
    // Loader() itself.
    loader->handleGlobalProgressState.AddListener([this](const std::string& t) { texts.push_back(t); });
    loader->allPacketLoaded.AddListener([this] { ++done; });
  }
  // The run's first hop is a worker thread, so frames are stepped until the run has ended
  // (with a bound, in real time, for a busy machine).
  void StepUntilDone() {
    for (int i = 0; i < 5000 && done == 0; ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The extra frames give a second end notice or haptic pulse time to show up, so that a count
    // of exactly 1 means something.
    Step(3);
  }
  void Run() {
    loader->Loader();
    StepUntilDone();
  }
  template <class T>
  std::shared_ptr<T> Add(const std::string& name) {
    auto packet = std::make_shared<T>();
    packet->namePacket = "Bundle";
    engine::Resources::Add(name, packet);
    // The loader receives only the resource name, so the packet must have been added to Resources
    // under that same name.
    loader->packets.emplace_back(name);
    return packet;
  }

  engine::FakeHaptics* haptics = nullptr;
  std::shared_ptr<VornPacketLoader> loader;
  std::vector<std::string> texts;
  int done = 0;
};

TEST_F(VornPacketLoaderTest, NoPacketsGiveTheUpToDateTextThenOnePulse) {
  loader->Loader();
  EXPECT_EQ(texts, std::vector<std::string>{"Проверка обновлений..."});
  Step(1);
  // The run needs more than one frame to end, so callers must wait for allPacketLoaded and not for
  // a fixed Step.
  EXPECT_EQ(done, 0);
  StepUntilDone();
  EXPECT_EQ(texts, (std::vector<std::string>{"Проверка обновлений...", "Актуальная версия клиента!"}));
  EXPECT_EQ(haptics->played, std::vector<engine::HapticPatterns>{engine::HapticPatterns::LightImpact});
  EXPECT_EQ(done, 1);
}

TEST_F(VornPacketLoaderTest, ABundleCompletesWithoutProgressAndStaysUnloaded) {
  auto bundle = Add<LoadPacketBundle>("TestBundle");
  Run();
  EXPECT_EQ(texts, (std::vector<std::string>{"Проверка обновлений...", "Загрузка завершена!"}));
  EXPECT_EQ(haptics->played.size(), 1u);
  // The flag follows reported progress and this packet reports none, so it stays false even though
  // the run has ended.
  EXPECT_FALSE(bundle->Loaded());
  EXPECT_EQ(done, 1);
}

TEST_F(VornPacketLoaderTest, ProgressTextsBecomeStatusTextsAndRuntimeListenersGoAfterwards) {
  auto packet = Add<SteppedPacket>("Stepped");
  Run();
  EXPECT_EQ(texts, (std::vector<std::string>{"Проверка обновлений...", "Bundle... 50%", "Bundle... 100%",
                                             "Загрузка завершена!"}));
  EXPECT_TRUE(packet->Loaded());
  EXPECT_EQ(packet->handleProgress.RuntimeCount(), 0u);
}

TEST_F(VornPacketLoaderTest, AFailingPacketIsLoggedAndTheRunStillEnds) {
  // The failing packet is listed first, so the loaded flag of the second one proves that the
  // exception did not stop the run.
  auto broken = Add<SteppedPacket>("Broken");
  broken->fail = true;
  auto after = Add<SteppedPacket>("After");
  engine::ScopedLogCapture capture;
  Run();
  EXPECT_TRUE(capture->Contains(engine::LogLevel::Exception, "packet broke"));
  EXPECT_TRUE(after->Loaded());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(texts.back(), "Загрузка завершена!");
}

TEST_F(VornPacketLoaderTest, FeedbackOffMeansNoHapticCall) {
  loader->enabledFeedback = false;
  Run();
  EXPECT_TRUE(haptics->played.empty());
  EXPECT_EQ(done, 1);
}

TEST_F(VornPacketLoaderTest, ProgressFormatAndTheLoadedFlagOnlyRise) {
  LoadPacketBundle packet;
  packet.namePacket = "Bundle";
  std::vector<std::string> seen;
  packet.handleProgress.AddListener([&](const std::string& t) { seen.push_back(t); });
  packet.SetProgress(12.5f);
  EXPECT_FALSE(packet.Loaded());
  packet.SetProgress(100);
  // A lower value after 100 is still sent out as text but does not take the loaded flag back.
  packet.SetProgress(20);
  EXPECT_TRUE(packet.Loaded());
  EXPECT_EQ(seen, (std::vector<std::string>{"Bundle... 12.5%", "Bundle... 100%", "Bundle... 20%"}));
}

TEST_F(VornPacketLoaderTest, TheShippedLoaderAssetReadsItsPackets) {
  engine::Resources::RegisterType<VornPacketLoader>();
  // The loader asset refers to a bundle packet, so this type is registered along with the loader's
  // own before Get() is used.
  engine::Resources::RegisterType<LoadPacketBundle>();
  auto shipped = engine::Resources::Load<VornPacketLoader>("Vorn/VornPacketLoader");
  ASSERT_NE(shipped, nullptr);
  ASSERT_EQ(shipped->packets.size(), 1u);
  auto bundle = shipped->packets[0].Get();
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->namePacket, "Bundle");
}

}  // namespace
}  // namespace vorn
