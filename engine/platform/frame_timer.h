#pragma once
// Times frames for the brawl benchmark: each frame whole, or without its render phase
// (the renderer and the sound system bringing voices in line), which leaves the frame's
// logic, AI, queries and physics step. Made right after the world, before anything
// that adds render hooks, so its own hook opens the render phase.
#include <chrono>
#include <vector>

namespace sb {

class World;

struct FrameTimes {
    int count = 0;
    // Microseconds; pNN: the smallest time NN % of frames stay within (the median is p50).
    double meanUs = 0, p95Us = 0, medianUs = 0, p99Us = 0;
};

class FrameTimer {
public:
    explicit FrameTimer(World& world);
    ~FrameTimer();
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;

    // Installed once per world and found by the frame loop.
    static FrameTimer& install(World& world);
    static FrameTimer* find(World& world);

    // From now on frames are kept; the render phase's end is known once every render
    // hook is in place, so this comes after the scene is up.
    void startMeasuring(bool withoutRender);
    bool measuring() const { return measuring_; }
    void frameBegins();
    void frameEnds();
    // The time of the last frame, as kept, in microseconds.
    double lastUs() const { return samples_.empty() ? 0 : samples_.back(); }
    FrameTimes times() const;

private:
    using Clock = std::chrono::steady_clock;
    World& world_;
    bool measuring_ = false, withoutRender_ = false;
    Clock::time_point begin_, renderBegin_, renderEnd_;
    bool renderSeen_ = false;
    std::vector<double> samples_;
};

// Mean and percentiles of a series of times (the pNN is the value at rank ceil(NN/100 n)).
FrameTimes summarize(std::vector<double> samplesUs);

}  // namespace sb
