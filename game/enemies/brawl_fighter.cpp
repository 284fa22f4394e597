/*
 * Plays a player character from two timers by raising input events: each press or push goes out in
 * one update, and its release or stop at the start of the next.
 */
#include "game/enemies/brawl_fighter.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "game/frame/input_manager.h"
#include "game/units/health_system.h"

[[maybe_unused]] static const auto brawlFighterType = sb::registerComponent<BrawlFighter>("BrawlFighter");

void BrawlFighter::update() {
    keepAlive();
    const float dt = time().deltaTime;
    // presses_ is unchanged since the press, so its parity still names the button that went down;
    // attack() may count on only afterwards.
    if (releaseDue_) {
        InputManager::onInputEvent(world()).raise(presses_ % 2 ? "Punch" : "Kick", BUTTONSTATE::RELEASE);
        releaseDue_ = false;
    }
    if (stopDue_) {
        InputManager::onDirectionInputEvent(world()).raise(sb::Vec2{0, 0}, false);
        stopDue_ = false;
    }
    if ((untilAttack_ -= dt) <= 0) {
        attack();
        // Added, not set, so the overshoot carries over: left at -0.01 with 0.3 s, the next press
        // is due after 0.29 s.
        untilAttack_ += attackInterval > 0 ? attackInterval : 0.3f;
    }
    if (turnInterval > 0 && (untilTurn_ += dt) >= turnInterval) {
        turn();
        untilTurn_ = 0;
    }
}

void BrawlFighter::attack() {
    ++presses_;
    InputManager::onInputEvent(world()).raise(presses_ % 2 ? "Punch" : "Kick", BUTTONSTATE::PRESS);
    releaseDue_ = true;
}

void BrawlFighter::turn() {
    // One frame's push the other way turns the player; the next frame's stop keeps it in place.
    facing_ = -facing_;
    InputManager::onDirectionInputEvent(world()).raise(sb::Vec2{facing_, 0}, false);
    stopDue_ = true;
}

void BrawlFighter::keepAlive() {
    auto* health = get<HealthSystem>();
    if (!health || health->MaxHp <= 0) return;
    // Strictly below: at MaxHp 100 and healBelow 0.5, 50 is left alone and 49 is refilled.
    if (float(health->CurrentHp) < healBelow * float(health->MaxHp)) {
        health->AddHealth(health->MaxHp);
        ++heals;
    }
}
