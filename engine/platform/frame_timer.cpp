/*
 * Keeps one duration per measured frame and sums them up as mean and percentiles. The
 * constructor's hook stamps the start of the render phase, a second one added by startMeasuring
 * stamps its end, and frameBegins and frameEnds bracket the whole frame. Frames ended before
 * startMeasuring are dropped.
 */
#include "engine/platform/frame_timer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/world.h"

namespace sb {

FrameTimer::FrameTimer(World& world) : world_(world) {
    world.addHook(Phase::Render, [this] {
        renderBegin_ = Clock::now();
        renderSeen_ = true;
    }, this);
}

FrameTimer::~FrameTimer() { world_.removeHooks(this); }

FrameTimer& FrameTimer::install(World& world) {
    if (auto* t = world.service<FrameTimer>()) return *t;
    return world.setService(std::make_unique<FrameTimer>(world));
}

FrameTimer* FrameTimer::find(World& world) { return world.service<FrameTimer>(); }

void FrameTimer::startMeasuring(bool withoutRender) {
    samples_.clear();
    samples_.reserve(4096);
    measuring_ = true;
    withoutRender_ = withoutRender;
    // Last of the render hooks: everything added before now runs between the two.
    if (withoutRender) world_.addHook(Phase::Render, [this] { renderEnd_ = Clock::now(); }, this);
}

void FrameTimer::frameBegins() {
    renderSeen_ = false;
    begin_ = Clock::now();
}

void FrameTimer::frameEnds() {
    if (!measuring_) return;
    auto end = Clock::now();
    auto spent = end - begin_;
    // renderSeen_ is reset each frame, so a frame whose render hooks did not run has no stale span
    // taken off.
    if (withoutRender_ && renderSeen_) spent -= renderEnd_ - renderBegin_;
    samples_.push_back(std::chrono::duration<double, std::micro>(spent).count());
}

FrameTimes FrameTimer::times() const { return summarize(samples_); }

FrameTimes summarize(std::vector<double> s) {
    FrameTimes t;
    t.count = int(s.size());
    if (s.empty()) return t;
    std::sort(s.begin(), s.end());
    t.meanUs = std::accumulate(s.begin(), s.end(), 0.0) / double(s.size());
    // For 10 samples, p95 is ceil(9.5) = 10, so index 9; the median is index 4. The floor of 1
    // keeps the index from wrapping below zero.
    auto at = [&s](double share) { return s[std::max<size_t>(size_t(std::ceil(share * double(s.size()))), 1) - 1]; };
    t.medianUs = at(0.50);
    t.p95Us = at(0.95);
    t.p99Us = at(0.99);
    return t;
}

}  // namespace sb
