/*
 * Plays an intent with fingers on the on-screen controls, sending events when the wanted state
 * differs from what the fingers are doing. The stick direction, the guard and the button being
 * tapped are remembered between calls, and the first two change only once the touch was delivered.
 * A control that is hidden for a moment is therefore tried again at the next call.
 */
#include "game/autoplay/touch_hands.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/element_point.h"
#include "game/autoplay/element_tap.h"

namespace {

// Each job has a pointer of its own, so the stick and the guard can stay down while another finger
// taps a button.
constexpr int kStickFinger = 1, kButtonFinger = 2, kDefendFinger = 3, kMenuFinger = 4;
constexpr const char* kStick = "UI/TouchScreenControls/Stick/Base";
constexpr const char* kButtons = "UI/TouchScreenControls/Buttons/";
constexpr float kStickPush = 50;  // interface units from the stick's centre

using Type = sb::DeviceEvent::Type;

// The finger at an element's centre plus an offset; false when the element is not shown.
bool touch(sb::World& world, sb::Input& input, Type type, int finger, const std::string& path, sb::Vec2 offset) {
    sb::SceneObject* o = world.find(path);
    sb::Vec2 at;
    std::string why;
    if (!o || !sb::ui::elementScreenPoint(*o, offset, at, why)) return false;
    input.apply(sb::DeviceEvent::pointerEvent(type, finger, at));
    return true;
}

}  // namespace

void TouchHands::play(const BotIntent& intent, sb::World& world, sb::Input& input) {
    // The lift comes first, so the same finger is free to press again further down in this call.
    if (!tapping_.empty()) touch(world, input, Type::PointerUp, kButtonFinger, tapping_, {});
    tapping_.clear();

    // World -x is right on screen, world -z up; the interface's up is positive.
    const sb::Vec2 dir{float(-intent.walkX), float(-intent.walkZ)};
    if (!(dir == stick_)) {
        const sb::Vec2 at = dir * kStickPush;
        bool lifted = dir.x == 0 && dir.y == 0;
        bool wasDown = stick_.x != 0 || stick_.y != 0;
        // From rest, walkX -1 presses 50 units right of the centre; adding walkZ -1 moves the
        // finger to (50, 50); stopping lifts it where it last was, as the new direction is zero
        // and holds no place.
        Type t = lifted ? Type::PointerUp : wasDown ? Type::PointerMove : Type::PointerDown;
        if (touch(world, input, t, kStickFinger, kStick, lifted ? stick_ * kStickPush : at)) stick_ = dir;
    }
    if (intent.defend != defending_) {
        if (touch(world, input, intent.defend ? Type::PointerDown : Type::PointerUp, kDefendFinger,
                  std::string(kButtons) + "Defend", {}))
            defending_ = intent.defend;
    }
    // One finger taps, so one button is pressed per call: punch goes before kick, and kick before
    // jump.
    const char* button = intent.punch ? "Punch" : intent.kick ? "Kick" : intent.jump ? "Jump" : nullptr;
    if (button && touch(world, input, Type::PointerDown, kButtonFinger, std::string(kButtons) + button, {}))
        tapping_ = std::string(kButtons) + button;
    if (!intent.click.empty()) tapElement(world, input, intent.click, kMenuFinger);
}
