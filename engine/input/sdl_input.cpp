/*
 * Turns SDL's event queue into the engine's device events, and can push device events back into
 * that queue. Each poll drains the queue: the window hook sees an event first, then it is
 * translated and applied to the Input. Pads opened and fingers tracked in one poll are kept for
 * later ones. Synthesized events go through the same queue and translation as real ones, so the
 * two directions must stay inverse: a key or button added to one mapping has to work in the other.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "engine/core/asset_loaders.h"
#include "engine/core/log.h"

namespace sb {

namespace {

// Works on keycodes, so letters follow the user's keyboard layout, not the physical position. The
// three ranges rely on SDL's codes and the Key enumerators both running without gaps in the same
// order: SDLK_c is SDLK_a + 2, so it gives Key::A + 2, which is Key::C.
Key keyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
    switch (k) {
    // Two SDL keys may share one engine key: the Back key acts as Escape, and keypad Enter as
    // Return.
    case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    default: return Key::None;
    }
}

Key buttonOf(Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return Key::JoypadA;
    case SDL_CONTROLLER_BUTTON_B: return Key::JoypadB;
    case SDL_CONTROLLER_BUTTON_X: return Key::JoypadX;
    case SDL_CONTROLLER_BUTTON_Y: return Key::JoypadY;
    case SDL_CONTROLLER_BUTTON_BACK: return Key::JoypadBack;
    case SDL_CONTROLLER_BUTTON_GUIDE: return Key::JoypadGuide;
    case SDL_CONTROLLER_BUTTON_START: return Key::JoypadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return Key::JoypadLeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return Key::JoypadRightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::JoypadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::JoypadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::JoypadDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::JoypadDpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::JoypadDpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::JoypadDpadRight;
    default: return Key::None;
    }
}

// Inverse of keyOf. Ranges are undone by arithmetic; the rest is found by running keyOf over the
// candidates, so the pairs are written down only once. Key::None and joypad buttons match nothing
// and give SDLK_UNKNOWN.
SDL_Keycode sdlKeyOf(Key k) {
    // Holds one SDL key for each engine key. SDLK_AC_BACK and SDLK_KP_ENTER are left out, so
    // Escape and Return go back to their main keys. A new case in keyOf's switch needs an entry
    // here to be synthesized.
    static const SDL_Keycode candidates[] = {
        SDLK_ESCAPE, SDLK_RETURN, SDLK_SPACE, SDLK_TAB, SDLK_BACKSPACE, SDLK_DELETE, SDLK_LEFT, SDLK_RIGHT,
        SDLK_UP, SDLK_DOWN, SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL, SDLK_LALT, SDLK_RALT};
    if (k >= Key::A && k <= Key::Z) return SDLK_a + (int(k) - int(Key::A));
    if (k >= Key::Alpha0 && k <= Key::Alpha9) return SDLK_0 + (int(k) - int(Key::Alpha0));
    if (k >= Key::F1 && k <= Key::F12) return SDLK_F1 + (int(k) - int(Key::F1));
    for (SDL_Keycode c : candidates)
        if (keyOf(c) == k) return c;
    return SDLK_UNKNOWN;
}

}  // namespace

bool SdlInput::synthesize(const DeviceEvent& e, Vec2 windowSize) {
    using T = DeviceEvent::Type;
    SDL_Event ev;
    // Zeroed fields matter to poll: key.repeat stays 0, so a key is not dropped as a repeat, and
    // the mouse's `which` is not SDL_TOUCH_MOUSEID.
    SDL_zero(ev);
    switch (e.type) {
    case T::KeyDown:
    case T::KeyUp:
        // Relies on the joypad buttons being one unbroken run in Key, from JoypadA to
        // JoypadDpadRight.
        if (e.key >= Key::JoypadA && e.key <= Key::JoypadDpadRight) {
            ev.type = e.type == T::KeyDown ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            ev.cbutton.button = SDL_CONTROLLER_BUTTON_INVALID;
            // Searches buttonOf backwards, so there is no second button table to keep in step.
            for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
                if (buttonOf(Uint8(b)) == e.key) ev.cbutton.button = Uint8(b);
        } else {
            ev.type = e.type == T::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            ev.key.keysym.sym = sdlKeyOf(e.key);
            if (ev.key.keysym.sym == SDLK_UNKNOWN) return false;
        }
        break;
    case T::Axis:
        ev.type = SDL_CONTROLLERAXISMOTION;
        ev.caxis.axis = e.axis == JoypadAxis::LeftRight ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY;
        // Up is positive for the engine but negative for SDL, so the up-down axis is negated here
        // and again in poll. Up-Down 0.5 is stored as -16383 and comes back as just under 0.5. The
        // clamp keeps the product inside Sint16.
        ev.caxis.value = Sint16(clamp(e.axis == JoypadAxis::LeftRight ? e.value : -e.value, -1, 1) * 32767);
        break;
    case T::PointerDown:
    case T::PointerMove:
    case T::PointerUp:
        // Pointer 0 is the mouse and any other number is a touch, the same split poll makes.
        if (e.pointer == 0) {
            if (e.type == T::PointerMove) {
                ev.type = SDL_MOUSEMOTION;
                ev.motion.x = int(e.position.x);
                ev.motion.y = int(e.position.y);
            } else {
                ev.type = e.type == T::PointerDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                ev.button.button = SDL_BUTTON_LEFT;
                ev.button.x = int(e.position.x);
                ev.button.y = int(e.position.y);
            }
        } else {
            ev.type = e.type == T::PointerDown ? SDL_FINGERDOWN : e.type == T::PointerUp ? SDL_FINGERUP : SDL_FINGERMOTION;
            // The offset only makes an SDL finger id. Poll numbers fingers in order of arrival, so
            // pointer 5 pressed alone comes back as pointer 1.
            ev.tfinger.fingerId = SDL_FingerID(1000 + e.pointer);
            // SDL gives touches as a fraction of the window: x 200 in a window 800 wide is 0.25.
            // The lower bound of 1 avoids dividing by zero.
            ev.tfinger.x = e.position.x / std::max(1.0f, windowSize.x);
            ev.tfinger.y = e.position.y / std::max(1.0f, windowSize.y);
        }
        break;
    case T::FocusLost:
    case T::FocusGained:
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = e.type == T::FocusLost ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
        break;
    case T::Quit: ev.type = SDL_QUIT; break;
    case T::Scroll:
        ev.type = SDL_MOUSEWHEEL;
        ev.wheel.x = int(e.delta.x);
        ev.wheel.y = int(e.delta.y);
        break;
    }
    // SDL_PushEvent answers 1 when queued, 0 when an event filter dropped it and a negative number
    // on error; only the first counts as success.
    return SDL_PushEvent(&ev) == 1;
}

// State that lasts between polls, kept out of the header so that its users don't need SDL's types.
struct SdlInput::Impl {
    std::function<bool(const void*)> windowEvents;
    std::function<Vec2()> windowSize;
    // Open controllers by joystick instance id, which is what removal events carry. The handles
    // are owned here and closed on removal or in the destructor.
    std::unordered_map<SDL_JoystickID, SDL_GameController*> pads;
    // SDL's finger ids mapped to small pointer numbers, for fingers now down.
    std::unordered_map<SDL_FingerID, int> fingers;
    // Starts at 1 because 0 is the mouse.
    int nextFinger = 1;
    // True only if our own subsystem init succeeded, so that the destructor quits it just as often
    // as it was started.
    bool controllers = false;
};

SdlInput::SdlInput(std::function<bool(const void*)> windowEvents, std::function<Vec2()> windowSize)
    : impl_(std::make_unique<Impl>()) {
    impl_->windowEvents = std::move(windowEvents);
    impl_->windowSize = std::move(windowSize);
    // A failure here is logged and not fatal: keyboard, mouse and touch still work.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) impl_->controllers = true;
    else logError("Input: no game controllers (", SDL_GetError(), ")");
    // SDL knows the common pads; content may add mappings for others.
    std::string db = contentFile("input/gamecontrollerdb.txt");
    if (std::filesystem::exists(db)) {
        int n = addMappings(db);
        if (n < 0) logError("Input: ", db, ": bad controller mappings (", SDL_GetError(), ")");
    }
}

SdlInput::~SdlInput() {
    // Pads are closed before the subsystem they belong to is shut down.
    for (auto& [id, pad] : impl_->pads) SDL_GameControllerClose(pad);
    if (impl_->controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int SdlInput::addMappings(const std::string& path) {
    return SDL_GameControllerAddMappingsFromFile(path.c_str());
}

void SdlInput::poll(double, Input& input) {
    using T = DeviceEvent::Type;
    Impl& m = *impl_;
    // Muting stops only the delivery. Finger and pad bookkeeping in the loop carries on, so it is
    // still right when live input returns. Quit passes even when muted.
    auto deliver = [&](const DeviceEvent& e) {
        if (!input.liveDevicesMuted || e.type == T::Quit) input.apply(e);
    };
    // Asked once per poll. Without a callback, touches keep their 0..1 range.
    Vec2 size = m.windowSize ? m.windowSize() : Vec2{1, 1};
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (m.windowEvents && m.windowEvents(&ev)) continue;
        switch (ev.type) {
        case SDL_QUIT: deliver(DeviceEvent::of(T::Quit)); break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) deliver(DeviceEvent::of(T::FocusLost));
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) deliver(DeviceEvent::of(T::FocusGained));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The system's auto-repeat is dropped, so a held key gives a single down event.
            if (ev.key.repeat) break;
            Key k = keyOf(ev.key.keysym.sym);
            if (k == Key::None) break;
            deliver(ev.type == SDL_KEYDOWN ? DeviceEvent::keyDown(k) : DeviceEvent::keyUp(k));
            break;
        }
        case SDL_MOUSEMOTION:
            // SDL can also report touches as mouse events. These are skipped here and below, or
            // one touch would arrive both as pointer 0 and as a finger.
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            deliver(DeviceEvent::pointerEvent(T::PointerMove, 0, Vec2(float(ev.motion.x), float(ev.motion.y))));
            break;
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel ("natural" scrolling) reports opposite signs; this undoes it, so the
            // same delta means the same direction on every setup.
            float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            deliver(DeviceEvent::scrolled(0, Vec2(float(x), float(y)),
                                          Vec2(float(ev.wheel.x) * flip, float(ev.wheel.y) * flip)));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            deliver(DeviceEvent::pointerEvent(ev.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp, 0,
                                              Vec2(float(ev.button.x), float(ev.button.y))));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto it = m.fingers.find(ev.tfinger.fingerId);
            if (it == m.fingers.end()) {
                // A move or lift of a finger whose press was not seen has no pointer number, so it
                // is ignored.
                if (ev.type != SDL_FINGERDOWN) break;
                it = m.fingers.emplace(ev.tfinger.fingerId, m.nextFinger++).first;
            }
            int id = it->second;
            Vec2 p(ev.tfinger.x * size.x, ev.tfinger.y * size.y);
            T t = ev.type == SDL_FINGERDOWN ? T::PointerDown : ev.type == SDL_FINGERUP ? T::PointerUp : T::PointerMove;
            // Erased only after the number was copied to `id`, since `it` is invalid from here on.
            if (ev.type == SDL_FINGERUP) m.fingers.erase(it);
            // Numbers restart once no finger is down. Until then they are not reused: with 1 and 2
            // down, lifting 1 and pressing again gives 3.
            if (m.fingers.empty()) m.nextFinger = 1;
            deliver(DeviceEvent::pointerEvent(t, id, p));
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index, but for a removed one it is the
            // instance id, so the map key is asked from the opened pad.
            if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) {
                m.pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                log("Input: joypad connected: ", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed");
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = m.pads.find(ev.cdevice.which); it != m.pads.end()) {
                SDL_GameControllerClose(it->second);
                m.pads.erase(it);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Key k = buttonOf(ev.cbutton.button);
            if (k == Key::None) break;
            deliver(ev.type == SDL_CONTROLLERBUTTONDOWN ? DeviceEvent::keyDown(k) : DeviceEvent::keyUp(k));
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // Scales to about -1..1. Only the left stick is passed on; other axes fall through
            // both tests.
            float v = float(ev.caxis.value) / 32767.0f;
            if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                deliver(DeviceEvent::axisMoved(JoypadAxis::LeftRight, v));
            else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)  // SDL's y grows downwards
                deliver(DeviceEvent::axisMoved(JoypadAxis::UpDown, -v));
            break;
        }
        default: break;
        }
    }
}

}  // namespace sb
