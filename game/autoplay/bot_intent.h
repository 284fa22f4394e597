#pragma once
// What the bot wants its hands to do this frame, in world terms: walk along x and z
// (each -1, 0 or 1), hold the guard, and the buttons to tap. The hands turn it into
// device input.
#include <string>

struct BotIntent {
    int walkX = 0, walkZ = 0;  // world axes
    bool defend = false;       // held while true
    bool punch = false, kick = false, jump = false;  // tapped
    std::string click;         // an interface button to press (object path), or empty

    bool operator==(const BotIntent&) const = default;
};
