#pragma once
// What a unit is doing and which way it faces.
#include <span>

#include "engine/core/component.h"
#include "engine/core/fields.h"

enum class UNITSTATE {
    IDLE = 0,  // also the player's state while walking
    WALK = 1,
    RUN = 2,
    JUMPING = 3,
    LAND = 4,
    JUMPKICK = 5,
    PUNCH = 6,
    KICK = 7,
    ATTACK = 8,
    DEFEND = 9,
    HIT = 10,
    DEATH = 11,
    THROW = 12,
    PICKUPITEM = 13,
    KNOCKDOWN = 14,
    KNOCKDOWNGROUNDED = 15,
    GROUNDPUNCH = 16,
    GROUNDKICK = 17,
    GROUNDHIT = 18,
    STANDUP = 19,
    USEWEAPON = 20,
};

inline std::span<const sb::EnumEntry> enumNames(UNITSTATE*) {
    static constexpr sb::EnumEntry e[] = {
        {"IDLE", 0},       {"WALK", 1},        {"RUN", 2},
        {"JUMPING", 3},    {"LAND", 4},        {"JUMPKICK", 5},
        {"PUNCH", 6},      {"KICK", 7},        {"ATTACK", 8},
        {"DEFEND", 9},     {"HIT", 10},        {"DEATH", 11},
        {"THROW", 12},     {"PICKUPITEM", 13}, {"KNOCKDOWN", 14},
        {"KNOCKDOWNGROUNDED", 15}, {"GROUNDPUNCH", 16}, {"GROUNDKICK", 17},
        {"GROUNDHIT", 18}, {"STANDUP", 19},    {"USEWEAPON", 20},
    };
    return e;
}

// The value is the sign of the facing along world x: movement, pushes and projectiles
// multiply by it. Units only ever face Left or Right.
enum class DIRECTION {
    Right = -1,
    Left = 1,
    Up = 2,
    Down = -2,
};

inline std::span<const sb::EnumEntry> enumNames(DIRECTION*) {
    static constexpr sb::EnumEntry e[] = {{"Right", -1}, {"Left", 1}, {"Up", 2}, {"Down", -2}};
    return e;
}

// The facing as a number: -1, 1, 2 or -2.
constexpr int dirValue(DIRECTION d) { return int(d); }

// The player's current state; enemies keep theirs in a field of their own.
class UnitState : public sb::Component {
public:
    UNITSTATE currentState = UNITSTATE::IDLE;

    template <class Visit> void fields(Visit& v) { v("currentState", currentState); }

    void SetState(UNITSTATE state) { currentState = state; }
};
