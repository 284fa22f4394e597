/*
 * Feeds made-up device events into a world and records what its input manager announces, so a test
 * can compare the two ends. A test attaches the feed and queues keys or stick positions; they
 * reach the world's Input when it polls, and the listener stores each announced event with the
 * world's frame count. The feed is handed over to the world's Input, while the listener only
 * refers to the world.
 */
#pragma once
// A device that delivers what a test queued at the next frame start, and a listener
// that records every input event with the frame it came in.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/frame/input_manager.h"

namespace inputtest {

class Feed : public sb::InputSource {
public:
    std::vector<sb::DeviceEvent> pending;
    // Events are applied in the order queued, so a tap's down comes before its up within the same
    // poll. Emptying the queue afterwards keeps an event from being delivered again at the next
    // poll.
    void poll(double, sb::Input& input) override {
        for (const auto& e : pending) input.apply(e);
        pending.clear();
    }
    void down(sb::Key k) { pending.push_back(sb::DeviceEvent::keyDown(k)); }
    void up(sb::Key k) { pending.push_back(sb::DeviceEvent::keyUp(k)); }
    void tap(sb::Key k) { down(k); up(k); }
    void stick(float x, float y) {
        pending.push_back(sb::DeviceEvent::axisMoved(sb::JoypadAxis::LeftRight, x));
        pending.push_back(sb::DeviceEvent::axisMoved(sb::JoypadAxis::UpDown, y));
    }
};

inline Feed& attachFeed(sb::World& world) {
    auto f = std::make_unique<Feed>();
    // Taken before the move, since f is empty afterwards.
    Feed& ref = *f;
    sb::Input::of(world).addSource(std::move(f));
    return ref;
}

struct Action { long frame; std::string action; BUTTONSTATE state; };
struct Direction { long frame; sb::Vec2 dir; bool doubleTap; };

// Subscribes for its lifetime to the world's events, so it must not outlive the world.
class Listener {
public:
    explicit Listener(sb::World& world, bool actions = true, bool directions = true) : world_(world) {
        if (actions)
            InputManager::onInputEvent(world_).subscribe(
                [this](const std::string& a, BUTTONSTATE s) { this->actions.push_back({world_.time().frameCount, a, s}); }, this);
        if (directions)
            InputManager::onDirectionInputEvent(world_).subscribe(
                [this](sb::Vec2 d, bool t) { this->directions.push_back({world_.time().frameCount, d, t}); }, this);
    }
    ~Listener() {
        InputManager::onInputEvent(world_).unsubscribe(this);
        InputManager::onDirectionInputEvent(world_).unsubscribe(this);
    }
    // The subscribed lambdas hold this object's address, so a copy would record nothing of its
    // own.
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    std::vector<Action> actions;
    std::vector<Direction> directions;

private:
    sb::World& world_;
};

inline std::shared_ptr<InputControl> bind(const char* action, sb::Key key, INPUTTYPE type = INPUTTYPE::KEYBOARD) {
    auto c = std::make_shared<InputControl>();
    c->Action = action;
    c->inputType = type;
    c->key = key;
    return c;
}

}  // namespace inputtest
