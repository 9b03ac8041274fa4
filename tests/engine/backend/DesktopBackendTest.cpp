// Tests of the desktop backend's event handling, on a window of SDL's off-screen driver:
// closing quits through the world, focus pauses and resumes, device events reach the input
// system, and the fullscreen keys never do. Skipped where no OpenGL context can be had.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/Backend.h"
#include "engine/backend/SdlLibrary.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Counts pause hooks the way game components hear them.
class PauseProbe : public Behaviour {
 public:
  void OnApplicationPause(bool paused) override { (paused ? pauses : resumes)++; }
  int pauses = 0;
  int resumes = 0;
};

class DesktopBackendTest : public testing::TestWorld {
 protected:
  void SetUp() override {
    // The desktop set on the off-screen driver: a real SDL window and event queue, no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // No desktop session's message bus: SDL's desktop integration would connect to the one the
    // environment names, or try to start one, which ties the test to the machine's session (and
    // made LeakSanitizer's exit-time check crash).
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/railwarden-test-bus", 1);
    // SDL's disk driver stands in for a sound card: it writes what the mixer renders to a file.
    audioFile = (std::filesystem::temp_directory_path() / fmt::format("railwarden-audio-{}.raw", getpid())).string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", audioFile.c_str(), 1);
    try {
      backend = CreateBackend({.headless = false, .width = 320, .height = 200, .vsync = false});
    } catch (const BackendError& e) {
      GTEST_SKIP() << "no OpenGL window off-screen: " << e.what();
    }
    backend->Install(*world);
    windowId = Sdl().GetWindowID(Sdl().GL_GetCurrentWindow());
  }
  void TearDown() override {
    world.reset();
    backend.reset();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove(audioFile);
  }

  void Push(SDL_Event e) { Sdl().PushEvent(&e); }
  void PushWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = event;
    Push(e);
  }
  void PushKey(Uint32 type, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = windowId;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    Push(e);
  }
  // Pumps the window's events and steps one frame, as the app's loop does.
  void Frame() {
    backend->PumpEvents(*world);
    Step();
  }

  std::unique_ptr<Backend> backend;
  Uint32 windowId = 0;
  std::string audioFile;
};

TEST_F(DesktopBackendTest, TheScreenTakesTheWindowSize) {
  EXPECT_EQ(Screen::Width(), 320);
  EXPECT_EQ(Screen::Height(), 200);
  EXPECT_TRUE(backend->Windowed());
}

TEST_F(DesktopBackendTest, ClosingTheWindowRequestsTheWorldToQuit) {
  Frame();
  EXPECT_FALSE(world->QuitRequested());
  PushWindow(SDL_WINDOWEVENT_CLOSE);
  Frame();
  EXPECT_TRUE(world->QuitRequested());
}

TEST_F(DesktopBackendTest, LosingFocusPausesTheApplicationOnceAndRegainingResumes) {
  auto& probe = GameObject::Create("probe").AddComponent<PauseProbe>();
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  Frame();
  EXPECT_TRUE(world->IsPaused());
  EXPECT_EQ(probe.pauses, 1);
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frame();
  EXPECT_FALSE(world->IsPaused());
  EXPECT_EQ(probe.resumes, 1);
}

TEST_F(DesktopBackendTest, KeysAndTheMouseReachTheInputSystem) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.windowID = windowId;
  move.motion.x = 30;
  move.motion.y = 50;
  Push(move);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.windowID = windowId;
  click.button.button = SDL_BUTTON_LEFT;
  Push(click);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 30.0f);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 200.0f - 1.0f - 50.0f);
  ASSERT_EQ(Input::touchCount(), 1);  // the mouse stands in for the first finger
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(DesktopBackendTest, FullscreenKeysAreKeptFromTheGame) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_F11);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::F11));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
  PushKey(SDL_KEYUP, SDL_SCANCODE_F11);
  PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN);
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::F11));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));
  // Return without Alt is an ordinary key.
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
}

TEST_F(DesktopBackendTest, TheAudioDevicePlaysWhatTheMixerRenders) {
  std::vector<float> tone(24000);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = (i / 24) % 2 == 0 ? 0.5f : -0.5f;
  auto clip = AudioClip::Create("tone", std::move(tone), 1, 48000);
  auto& source = GameObject::Create("speaker").AddComponent<AudioSource>();
  source.PlayOneShot(clip);
  for (int i = 0; i < 30; ++i) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  world.reset();  // closes the audio device, so the file is complete
  std::ifstream in(audioFile, std::ios::binary);
  ASSERT_TRUE(in) << audioFile;
  std::vector<float> samples;
  float sample = 0;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
  ASSERT_FALSE(samples.empty());
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  EXPECT_GT(loudest, 0.2f);
}

}  // namespace
}  // namespace engine
