/*
 * Pushes SDL events through a real window and checks what the engine's Input makes of them. Each
 * round queues events with SdlInput::synthesize or SDL itself and then runs a frame, in which the
 * attached window passes them on. Keys, sticks, touches, the mouse, the wheel and quit are
 * covered, along with cases where the window or muting keeps a key from the game. Where no window
 * can be opened, the tests are skipped.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/window.h"

using namespace sb;
using T = DeviceEvent::Type;

namespace {

TEST(InputSdl, DeviceEventsFromSdlArriveAsEngineInput) {
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    World w;
    WindowSettings ws;
    ws.width = 400;
    ws.height = 200;
    std::string error;
    auto window = Window::open(ws, error);
    if (!window || !window->attach(w, error)) GTEST_SKIP() << "no window here: " << error;
    Input& in = Input::of(w);
    // SDL expresses finger positions as fractions of the window, so the size is needed to convert
    // pixels. The checks on touch.position allow half a pixel for the round trip.
    Vec2 size = window->size();
    w.frame(1.0f / 60);  // drains whatever the window itself posted

    for (DeviceEvent e : {DeviceEvent::keyDown(Key::LeftArrow), DeviceEvent::keyDown(Key::J),
                          DeviceEvent::keyDown(Key::JoypadB), DeviceEvent::axisMoved(JoypadAxis::UpDown, 0.6f),
                          DeviceEvent::pointerEvent(T::PointerDown, 5, {100, 50}),
                          DeviceEvent::pointerEvent(T::PointerDown, 0, {30, 40})})
        ASSERT_TRUE(SdlInput::synthesize(e, size));
    w.frame(1.0f / 60);
    EXPECT_TRUE(in.getKeyDown(Key::LeftArrow));
    EXPECT_TRUE(in.getKeyDown(Key::J));
    EXPECT_TRUE(in.getKeyDown(Key::JoypadB));
    // The bound is below the 0.6 sent because the dead zone scales the value down.
    EXPECT_GT(in.getAxis("Joypad Up-Down"), 0.4f) << "SDL's downward y comes back as up positive";
    ASSERT_EQ(in.pointerEvents().size(), 2u);
    const PointerEvent& touch = in.pointerEvents()[0];
    EXPECT_EQ(touch.id, 1) << "touches are numbered from 1 in order of contact";
    EXPECT_NEAR(touch.position.x, 100, 0.5f);
    EXPECT_NEAR(touch.position.y, 50, 0.5f);
    EXPECT_EQ(in.pointerEvents()[1].id, 0) << "the mouse is pointer 0";

    ASSERT_TRUE(SdlInput::synthesize(DeviceEvent::keyUp(Key::LeftArrow), size));
    // Uses the same finger number, 5, as the press, so that the release is matched to the engine's
    // pointer 1.
    ASSERT_TRUE(SdlInput::synthesize(DeviceEvent::pointerEvent(T::PointerUp, 5, {110, 50}), size));
    ASSERT_TRUE(SdlInput::synthesize(DeviceEvent::scrolled(0, {}, {0, -2}), size));
    ASSERT_TRUE(SdlInput::synthesize(DeviceEvent::of(T::Quit), size));
    w.frame(1.0f / 60);
    ASSERT_EQ(in.scrollEvents().size(), 1u);
    EXPECT_EQ(in.scrollEvents()[0].delta, (Vec2{0, -2})) << "wheel steps, up positive";
    EXPECT_TRUE(in.getKeyUp(Key::LeftArrow));
    // J was never released, so it is still held in the second frame.
    EXPECT_TRUE(in.getKey(Key::J));
    ASSERT_EQ(in.pointerEvents().size(), 1u);
    EXPECT_EQ(in.pointerEvents()[0].kind, PointerEvent::Kind::Up);
    EXPECT_EQ(in.pointerEvents()[0].id, 1);
    EXPECT_TRUE(in.quitRequested());

    // F11 belongs to the window: it toggles fullscreen and never reaches the game.
    in.liveDevicesMuted = false;
    // Live devices are not muted at this point, so a missing F11 shows that the window kept it.
    ASSERT_TRUE(SdlInput::synthesize(DeviceEvent::keyDown(Key::F11), size));
    w.frame(1.0f / 60);
    EXPECT_FALSE(in.getKeyDown(Key::F11));
    EXPECT_TRUE(window->fullscreen());

    // While a script drives input, live devices are ignored.
    in.liveDevicesMuted = true;
    ASSERT_TRUE(SdlInput::synthesize(DeviceEvent::keyDown(Key::Q), size));
    w.frame(1.0f / 60);
    EXPECT_FALSE(in.getKeyDown(Key::Q));
    // Closes the window while the world is still running, so the next frame must manage without
    // it.
    window.reset();
    w.frame(1.0f / 60);  // the world carries on without its window
}

// Android hands the phone's back key to SDL as AC_Back (with SDL_HINT_ANDROID_TRAP_BACK_BUTTON
// on); the game takes it as Escape, which closes the top menu or asks to quit.
TEST(InputSdl, ThePhonesBackKeyArrivesAsEscape) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    World w;
    std::string error;
    auto window = Window::open(WindowSettings{}, error);
    if (!window || !window->attach(w, error)) GTEST_SKIP() << "no window here: " << error;
    Input& in = Input::of(w);
    // Clears events posted by opening the window before the one under test is queued.
    w.frame(1.0f / 60);
    // Zeroed first, so that fields not set below, such as the repeat flag, hold no stray values.
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.state = SDL_PRESSED;
    back.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    back.key.keysym.sym = SDLK_AC_BACK;
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error.
    ASSERT_EQ(SDL_PushEvent(&back), 1) << SDL_GetError();
    w.frame(1.0f / 60);
    EXPECT_TRUE(in.getKeyDown(Key::Escape));
}

}  // namespace
