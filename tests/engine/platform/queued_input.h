#pragma once
// An input source that hands its queued device events to the input at the next pump.
#include <deque>

#include "engine/input/input.h"

namespace sb::test {

struct QueuedInput : InputSource {
    std::deque<DeviceEvent>* events;
    explicit QueuedInput(std::deque<DeviceEvent>* e) : events(e) {}
    void poll(double, Input& input) override {
        while (!events->empty()) {
            input.apply(events->front());
            events->pop_front();
        }
    }
};

}  // namespace sb::test
