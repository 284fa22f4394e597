#pragma once
// The bot on the touch screen: one finger on the stick, pushed the way it walks, one
// tapping the punch, kick and jump buttons, one holding the defend button, and a tap on
// an end screen's button.
#include <string>

#include "engine/core/math.h"
#include "game/autoplay/bot_hands.h"

class TouchHands : public BotHands {
public:
    void play(const BotIntent& intent, sb::World& world, sb::Input& input) override;

private:
    sb::Vec2 stick_;             // screen direction held on the stick; zero when lifted
    std::string tapping_;        // the button under the tapping finger, lifted next frame
    bool defending_ = false;
};
