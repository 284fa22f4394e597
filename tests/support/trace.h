/*
 * Callback order is recorded as strings such as "t.awake", label first, in one list that every
 * Tracer in the process appends to. Nothing here empties it, so a test that compares the whole
 * list has to clear it first.
 */
#pragma once
// A component that writes each callback it gets into a shared trace, for order tests.
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace test {

inline std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

struct Tracer : sb::Component {
    std::string label = "t";
    bool tracePerFrame = true;

    template <class Visit> void fields(Visit& v) {
        v("label", label);
        v("tracePerFrame", tracePerFrame);
    }

    void note(const char* what) { trace().push_back(label + "." + what); }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { if (tracePerFrame) note("update"); }
    void fixedUpdate() override { if (tracePerFrame) note("fixed"); }
    void lateUpdate() override { if (tracePerFrame) note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};

// The label and flag are set after add() returns, so a callback run inside add() would be noted
// under the default "t". Per-frame notes are off unless asked for, though the field itself starts
// true.
inline Tracer* addTracer(sb::SceneObject* o, std::string label, bool perFrame = false) {
    auto* t = o->add<Tracer>();
    t->label = std::move(label);
    t->tracePerFrame = perFrame;
    return t;
}

}  // namespace test
