#pragma once
// The bot on the keyboard: the keys the input manager binds to each action (so a
// remapped key is the one pressed), held for walking and guarding, tapped for blows; a
// button of an end screen is clicked with the mouse.
#include <vector>

#include "engine/input/keys.h"
#include "game/autoplay/bot_hands.h"

class KeyboardHands : public BotHands {
public:
    void play(const BotIntent& intent, sb::World& world, sb::Input& input) override;

private:
    std::vector<sb::Key> held_;
    std::vector<sb::Key> tapped_;  // let go at the next frame
};
