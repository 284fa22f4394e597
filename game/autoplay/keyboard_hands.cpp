/*
 * Turns an intent into key events by comparing it with what is already down: `held_` carries the
 * walking and guarding keys from frame to frame, `tapped_` the keys pressed for a blow. Each call
 * lets go of the last call's taps, then settles the held keys, then presses the new taps, so a tap
 * lasts from one call to the next.
 */
#include "game/autoplay/keyboard_hands.h"

#include <algorithm>
#include <string_view>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/autoplay/element_tap.h"
#include "game/frame/input_manager.h"

namespace {

// The first binding of the action that has a key wins. With no input manager or no bound key the
// answer is None, which the callers take as nothing to press.
sb::Key keyFor(const InputManager* m, std::string_view action) {
    if (!m) return sb::Key::None;
    for (const auto& c : m->keyBoardControls)
        if (c && c->Action == action && c->key != sb::Key::None) return c->key;
    return sb::Key::None;
}

bool has(const std::vector<sb::Key>& keys, sb::Key k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); }

}  // namespace

void KeyboardHands::play(const BotIntent& intent, sb::World& world, sb::Input& input) {
    for (sb::Key k : tapped_) input.apply(sb::DeviceEvent::keyUp(k));
    tapped_.clear();
    const InputManager* m = world.findActive<InputManager>();
    // World -x is right on screen, world -z up.
    std::vector<sb::Key> hold;
    auto want = [&](bool on, std::string_view action) {
        if (sb::Key k = keyFor(m, action); on && k != sb::Key::None && !has(hold, k)) hold.push_back(k);
    };
    want(intent.walkX < 0, "Right");
    want(intent.walkX > 0, "Left");
    want(intent.walkZ < 0, "Up");
    want(intent.walkZ > 0, "Down");
    want(intent.defend, "Defend");
    // Just the differences are sent: turning from Right to Left lets the Right key go before the
    // Left key goes down, and a key wanted in both frames gets no event.
    for (sb::Key k : held_)
        if (!has(hold, k)) input.apply(sb::DeviceEvent::keyUp(k));
    for (sb::Key k : hold)
        if (!has(held_, k)) input.apply(sb::DeviceEvent::keyDown(k));
    held_ = hold;
    auto tap = [&](bool on, std::string_view action) {
        sb::Key k = keyFor(m, action);
        // A key already held is not tapped as well, since its release at the next call would cut
        // the hold short.
        if (!on || k == sb::Key::None || has(held_, k) || has(tapped_, k)) return;
        input.apply(sb::DeviceEvent::keyDown(k));
        tapped_.push_back(k);
    };
    tap(intent.punch, "Punch");
    tap(intent.kick, "Kick");
    tap(intent.jump, "Jump");
    if (!intent.click.empty()) tapElement(world, input, intent.click, 0);
}
