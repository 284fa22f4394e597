/*
 * Splits each frame's time among phases by charging the time since the previous mark to the phase
 * that just ended. Closing a frame publishes its figures and adds them to the watched windows. The
 * order is beginFrame, laps or skips, then endFrame.
 */
#include "engine/core/phase_clock.h"

#include <algorithm>

#include "engine/core/world.h"

namespace sb {

const char* framePhaseName(FramePhase p) {
    switch (p) {
    case FramePhase::Input: return "input";
    case FramePhase::FixedSteps: return "fixed";
    case FramePhase::Updates: return "update";
    case FramePhase::Animation: return "anim";
    case FramePhase::RenderSubmit: return "render";
    case FramePhase::SwapWait: return "swap";
    case FramePhase::Audio: return "audio";
    }
    return "?";
}

PhaseClock::PhaseClock(World& world) : world_(world) { world.setPhaseClock(this); }

PhaseClock::~PhaseClock() {
    // Detaches only itself; another clock may have been set on the world since.
    if (world_.phaseClock() == this) world_.setPhaseClock(nullptr);
}

PhaseClock& PhaseClock::of(World& world) {
    if (auto* c = world.service<PhaseClock>()) return *c;
    // The constructor registers the clock with the world, and the service then owns it.
    return world.setService(std::make_unique<PhaseClock>(world));
}

void PhaseClock::beginFrame() {
    if (open_) endFrame();
    open_ = true;
    frameUs_.fill(0);
    lastLap_ = Clock::now();
}

void PhaseClock::lap(FramePhase p) {
    if (!open_) return;
    auto now = Clock::now();
    // Adds rather than assigns, so a phase may be lapped repeatedly. Marks at 0, 200 and 500 µs
    // charge 200 to the first phase and 300 to the second.
    frameUs_[size_t(p)] += std::chrono::duration<double, std::micro>(now - lastLap_).count();
    lastLap_ = now;
}

void PhaseClock::skip() { lastLap_ = Clock::now(); }

void PhaseClock::endFrame() {
    if (!open_) return;
    open_ = false;
    lastUs_ = frameUs_;
    // Work between the last lap and this close (state dumps, script checks) counts nowhere.
    double total = 0;
    for (double us : frameUs_) total += us;
    for (PhaseWindow* w : watchers_) {
        if (!w) continue;
        ++w->frames;
        for (int i = 0; i < kFramePhaseCount; ++i) {
            w->sumUs[i] += frameUs_[i];
            w->maxUs[i] = std::max(w->maxUs[i], frameUs_[i]);
        }
        w->frameSumUs += total;
        w->frameMaxUs = std::max(w->frameMaxUs, total);
    }
}

bool PhaseClock::watch(PhaseWindow* w) {
    for (PhaseWindow*& slot : watchers_)
        if (!slot || slot == w) {
            slot = w;
            return true;
        }
    return false;
}

void PhaseClock::unwatch(PhaseWindow* w) {
    // Call before a watched window is destroyed, since endFrame writes through the stored pointer.
    for (PhaseWindow*& slot : watchers_)
        if (slot == w) slot = nullptr;
}

}  // namespace sb
