// Tests of the SDL input translation: the key table and the events, including the flip of
// the pointer's y axis to a bottom-left origin and the high-density pixel scale.
#include <gtest/gtest.h>

#include "engine/backend/SdlInput.h"
#include "engine/backend/SdlLibrary.h"

namespace engine {
namespace {

// Feeds hand-built SDL events to TranslateSdlEvent together with the surface height and, where
// needed, a pixel scale, and checks the engine event that results. The result is optional, and an
// empty one means the event is dropped. Key events depend on the table behind KeyFromScancode,
// where None marks a key the engine does not use. The last test covers the way onward, in which a
// shared SdlInputQueue collects events until SdlInputSource is polled.
TEST(SdlInputTest, ScancodesMapToKeysByPosition) {
  const struct {
    SDL_Scancode scancode;
    KeyCode key;
  } cases[] = {
      {SDL_SCANCODE_A, KeyCode::A},
      {SDL_SCANCODE_Z, KeyCode::Z},
      {SDL_SCANCODE_1, KeyCode::Alpha1},
      {SDL_SCANCODE_9, KeyCode::Alpha9},
      {SDL_SCANCODE_0, KeyCode::Alpha0},
      {SDL_SCANCODE_F1, KeyCode::F1},
      {SDL_SCANCODE_F12, KeyCode::F12},
      {SDL_SCANCODE_RETURN, KeyCode::Return},
      {SDL_SCANCODE_KP_ENTER, KeyCode::Return},
      {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
      {SDL_SCANCODE_RALT, KeyCode::RightAlt},
      {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
      {SDL_SCANCODE_CAPSLOCK, KeyCode::None},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyFromScancode(c.scancode), c.key) << Sdl().GetScancodeName(c.scancode);
}

// The event starts zeroed, so fields not set here, the window id among them, are 0. A nonzero
// repeat marks a key press generated by holding the key down.
SDL_Event Key(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = scancode;
  e.key.repeat = repeat;
  return e;
}

TEST(SdlInputTest, KeyEventsBecomeDownAndUpButRepeatsAreDropped) {
  auto down = TranslateSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_W), 720);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->type, InputEventType::KeyDown);
  EXPECT_EQ(down->key, KeyCode::W);
  auto up = TranslateSdlEvent(Key(SDL_KEYUP, SDL_SCANCODE_W), 720);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->type, InputEventType::KeyUp);
  EXPECT_FALSE(TranslateSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_W, 1), 720));
  // Caps Lock maps to KeyCode::None, so even a first press yields no event.
  EXPECT_FALSE(TranslateSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_CAPSLOCK), 720));
}

TEST(SdlInputTest, PointerPositionsCountFromTheBottomLeftInSurfacePixels) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 100;
  e.motion.y = 0;  // the top row
  auto top = TranslateSdlEvent(e, 720);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->type, InputEventType::MouseMove);
  EXPECT_FLOAT_EQ(top->position.x, 100.0f);
  // The last row of a 720-pixel surface is 719, so y becomes 720 - 1 - 0.
  EXPECT_FLOAT_EQ(top->position.y, 719.0f);
  // A window of 640x360 units drawn at 1280x720 pixels.
  e.motion.x = 320;
  e.motion.y = 180;
  auto scaled = TranslateSdlEvent(e, 720, 2.0f);
  ASSERT_TRUE(scaled);
  EXPECT_FLOAT_EQ(scaled->position.x, 640.0f);
  // The scale is applied before the flip: 180 * 2 = 360, then 720 - 1 - 360 = 359.
  EXPECT_FLOAT_EQ(scaled->position.y, 359.0f);
}

TEST(SdlInputTest, MouseButtonsAndWheel) {
  // The two numberings differ in order, not just by one: SDL counts left, middle, right from 1,
  // while the engine counts left, right, middle from 0.
  const struct {
    Uint8 sdl;
    int button;
  } buttons[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}};
  for (const auto& b : buttons) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = b.sdl;
    auto ev = TranslateSdlEvent(e, 720);
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->type, InputEventType::MouseButtonDown);
    EXPECT_EQ(ev->button, b.button);
  }
  SDL_Event extra{};
  extra.type = SDL_MOUSEBUTTONUP;
  // Buttons beyond the first three have no engine number, so their events are dropped.
  extra.button.button = SDL_BUTTON_X1;
  EXPECT_FALSE(TranslateSdlEvent(extra, 720));

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  // A flipped wheel reports its direction reversed, so the sign is turned back: 2 becomes -2.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  auto scroll = TranslateSdlEvent(wheel, 720);
  ASSERT_TRUE(scroll);
  EXPECT_FLOAT_EQ(scroll->scroll.y, -2.0f);
}

TEST(SdlInputTest, TheSourceHandsOverQueuedEventsOnce) {
  // The test keeps its own reference to the queue, so it can push events after the source has been
  // built on it.
  auto queue = std::make_shared<SdlInputQueue>();
  SdlInputSource source(queue);
  queue->Push(InputEvent::KeyDown(KeyCode::A));
  queue->Push(InputEvent::ButtonDown(0));
  std::vector<InputEvent> events;
  source.Poll(events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].key, KeyCode::A);
  EXPECT_EQ(events[1].type, InputEventType::MouseButtonDown);
  // Cleared so that anything found after the second poll could only have come from that poll.
  events.clear();
  source.Poll(events);
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace engine
