#pragma once
// Where a frame's time goes, phase by phase. A clock set on the world (`of` sets it) is
// lapped by World::frame at the end of each phase and by the frame loop after the swap;
// with none set each phase costs one pointer test, and a clock allocates nothing per frame.
#include <array>
#include <chrono>

namespace sb {

class World;

enum class FramePhase { Input, FixedSteps, Updates, Animation, RenderSubmit, SwapWait, Audio };
inline constexpr int kFramePhaseCount = 7;
const char* framePhaseName(FramePhase p);  // short, for read-outs: "input", "fixed", ...

// Frames folded together: per phase the sum and the largest, in microseconds.
struct PhaseWindow {
    int frames = 0;
    std::array<double, kFramePhaseCount> sumUs{}, maxUs{};
    double frameSumUs = 0, frameMaxUs = 0;  // the phases together

    double meanUs(FramePhase p) const { return frames ? sumUs[size_t(p)] / frames : 0; }
    double maxOf(FramePhase p) const { return maxUs[size_t(p)]; }
    double frameMeanUs() const { return frames ? frameSumUs / frames : 0; }
    void clear() { *this = PhaseWindow{}; }
};

class PhaseClock {
public:
    explicit PhaseClock(World& world);
    ~PhaseClock();
    PhaseClock(const PhaseClock&) = delete;
    PhaseClock& operator=(const PhaseClock&) = delete;

    // The world's clock, made and set on first use.
    static PhaseClock& of(World& world);

    // A frame opens at World::frame's start (folding one left open) and closes at
    // endFrame; time between a close and the next open (pacing sleeps) counts nowhere.
    void beginFrame();
    void lap(FramePhase p);  // the time since the last lap goes to p
    void skip();             // the time since the last lap counts nowhere
    void endFrame();

    // Each closed frame is added to every watched window (at most kMaxWatchers).
    bool watch(PhaseWindow* w);
    void unwatch(PhaseWindow* w);

    double lastUs(FramePhase p) const { return lastUs_[size_t(p)]; }  // the last closed frame

private:
    using Clock = std::chrono::steady_clock;
    static constexpr int kMaxWatchers = 4;
    World& world_;
    bool open_ = false;
    Clock::time_point lastLap_;
    std::array<double, kFramePhaseCount> frameUs_{}, lastUs_{};
    std::array<PhaseWindow*, kMaxWatchers> watchers_{};
};

}  // namespace sb
