#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/autoplay/keyboard_hands.h"
#include "game/frame/input_manager.h"

namespace {

std::shared_ptr<InputControl> binding(const char* action, sb::Key key) {
    auto c = std::make_shared<InputControl>();
    c->Action = action;
    c->key = key;
    return c;
}

// The bot presses whatever the input manager binds, so a remapped control is played as
// remapped: held keys for walking and guarding, a tap for a blow, let go next frame.
TEST(KeyboardHands, PressTheKeysTheInputManagerBinds) {
    sb::World world;
    InputManager* m = nullptr;
    {
        sb::World::BuildScope build(world);
        m = world.create("InputManager")->add<InputManager>();
    }
    m->keyBoardControls = {binding("Right", sb::Key::E), binding("Up", sb::Key::R), binding("Defend", sb::Key::F),
                           binding("Punch", sb::Key::G), binding("Right", sb::Key::RightArrow)};
    sb::Input input;
    KeyboardHands hands;

    BotIntent walkAndGuard;
    walkAndGuard.walkX = -1;  // toward -x: right on screen
    walkAndGuard.walkZ = -1;  // toward -z: up on screen
    walkAndGuard.defend = true;
    input.beginFrame();
    hands.play(walkAndGuard, world, input);
    EXPECT_TRUE(input.getKey(sb::Key::E));
    EXPECT_FALSE(input.getKey(sb::Key::RightArrow)) << "one key an action";
    EXPECT_TRUE(input.getKey(sb::Key::R));
    EXPECT_TRUE(input.getKey(sb::Key::F));

    BotIntent punch;
    punch.punch = true;
    input.beginFrame();
    hands.play(punch, world, input);
    EXPECT_TRUE(input.getKeyUp(sb::Key::E));
    EXPECT_TRUE(input.getKeyUp(sb::Key::F));
    EXPECT_TRUE(input.getKeyDown(sb::Key::G));

    input.beginFrame();
    hands.play({}, world, input);
    EXPECT_TRUE(input.getKeyUp(sb::Key::G));
    EXPECT_FALSE(input.getKey(sb::Key::G));
}

}  // namespace
