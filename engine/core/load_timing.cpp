/*
 * Splits elapsed time among kinds of load work, using one process-wide record with a stack of open
 * spans and the moment up to which time is charged. Opening or closing a span first charges the
 * time since that moment to the kind on top, then changes the stack. Spans must therefore close in
 * the reverse order of opening, as scopes do.
 */
#include "engine/core/load_timing.h"

#include <chrono>
#include <vector>

namespace sb {

namespace {

using Clock = std::chrono::steady_clock;

struct Timing {
    bool on = false;
    LoadTotals totals;
    std::vector<LoadWork> open;  // innermost last
    Clock::time_point since;     // when the innermost span last started counting
    int sceneLoads = 0;
    double lastSceneLoadAt = 0;
    LoadTotals atLastSceneLoad;
};

Timing& timing() {
    static Timing t;
    return t;
}

// Charges the time since the last change to the innermost open span.
void charge(Timing& t, Clock::time_point now) {
    // ContentParse open from 0 to 6 s around TemplateCopies from 2 to 5 s gets 2 + 1 = 3 s, the
    // inner kind 3 s.
    if (!t.open.empty()) t.totals.seconds[size_t(t.open.back())] += std::chrono::duration<double>(now - t.since).count();
    t.since = now;
}

}  // namespace

LoadTotals LoadTotals::operator-(const LoadTotals& earlier) const {
    LoadTotals d;
    for (size_t i = 0; i < d.seconds.size(); ++i) d.seconds[i] = seconds[i] - earlier.seconds[i];
    return d;
}

void load_timing::enable(bool on) { timing().on = on; }
bool load_timing::enabled() { return timing().on; }

LoadTotals load_timing::totals() {
    Timing& t = timing();
    if (t.on) charge(t, Clock::now());
    return t.totals;
}

double load_timing::now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

void load_timing::noteSceneLoad() {
    Timing& t = timing();
    if (!t.on) return;
    ++t.sceneLoads;
    t.lastSceneLoadAt = now();
    t.atLastSceneLoad = totals();
}

int load_timing::sceneLoads() { return timing().sceneLoads; }
double load_timing::lastSceneLoadAt() { return timing().lastSceneLoadAt; }
LoadTotals load_timing::totalsAtLastSceneLoad() { return timing().atLastSceneLoad; }

LoadSpan::LoadSpan(LoadWork work) {
    Timing& t = timing();
    if (!t.on) return;
    charge(t, Clock::now());
    t.open.push_back(work);
    // Remembers the push, so switching timing on or off mid-span leaves pushes and pops paired.
    open_ = true;
}

LoadSpan::~LoadSpan() {
    if (!open_) return;
    Timing& t = timing();
    charge(t, Clock::now());
    t.open.pop_back();
}

}  // namespace sb
