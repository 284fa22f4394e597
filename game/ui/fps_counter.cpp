/*
 * Measures the frame rate over repeated spans and writes it to a label, optionally with a
 * two-column table of phase times and draw counts. start() decides whether the component stays,
 * corrects an unusable frequency, registers the phase window with the world's clock and launches
 * the FPS() routine. That routine loops from then on, calling showPhases() after each span while
 * the window is watched, and onDestroy() takes the window back from the clock.
 */
#include "game/ui/fps_counter.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "game/frame/game_settings.h"

[[maybe_unused]] static const auto fpsCounterType = sb::registerComponent<FPSCounter>("FPSCounter");

namespace {

// The read-out's rows: the whole frame, then its phases in the order they run.
constexpr sb::FramePhase kRows[] = {sb::FramePhase::Input,        sb::FramePhase::FixedSteps, sb::FramePhase::Updates,
                                    sb::FramePhase::Animation,    sb::FramePhase::Audio,      sb::FramePhase::RenderSubmit,
                                    sb::FramePhase::SwapWait};

std::string milliseconds(double meanUs, double maxUs) {
    char line[48];
    std::snprintf(line, sizeof line, "%.2f / %.2f\n", meanUs / 1000, maxUs / 1000);
    return line;
}

std::string count(long n) {
    char line[24];
    // Counts below 10000 print in full; from there on they shorten, so 12345 becomes "12.3k".
    if (n >= 10000) std::snprintf(line, sizeof line, "%.1fk\n", double(n) / 1000);
    else std::snprintf(line, sizeof line, "%ld\n", n);
    return line;
}

}  // namespace

void FPSCounter::start() {
    if (!text) text = get<sb::ui::Text>();
    auto settings = GameSettings::Load();
    if (!settings || !settings->showFPSCounter) {
        world().destroy(&object());
        return;
    }
    if (!text) {
        sb::logError("FPSCounter on '", object().path(), "': no text label to show the rate on; removed");
        world().destroy(&object());
        return;
    }
    // A wait of no time would read out every frame without end.
    if (!(frequency > 0)) {
        sb::logError("FPSCounter on '", object().path(), "': frequency must be above 0 s, not ", frequency,
                     "; using 0.5");
        frequency = 0.5f;
    }
    text->setEnabled(true);
    // The table needs both columns; with one missing, the window stays unwatched and only the rate
    // is shown.
    if (phaseNames && phaseValues) {
        watching_ = sb::PhaseClock::of(world()).watch(&phases_);
        std::string names = "frame ms\n";
        for (sb::FramePhase p : kRows) names += std::string(sb::framePhaseName(p)) + "\n";
        names += "draws\ntriangles";
        phaseNames->setText(names);
        phaseValues->setText("");
        if (phasePanel) phasePanel->setActive(true);
    }
    startRoutine(FPS(), "FPS");
}

void FPSCounter::onDestroy() {
    // The clock was given the address of a member, so it must let go before this component is
    // freed.
    if (watching_)
        if (sb::PhaseClock* clock = world().phaseClock()) clock->unwatch(&phases_);
    watching_ = false;
}

sb::Routine FPSCounter::FPS() {
    for (;;) {
        const long frames = time().frameCount;
        const double since = time().realtimeSinceStartup;
        co_await sb::seconds(frequency);
        const double span = time().realtimeSinceStartup - since;
        // The wait runs on game time but the rate divides by real time, so slowed play does not
        // distort it: 31 frames in 0.52 s give 59.6, shown as 60.
        framesPerSec_ = span > 0 ? int(std::lround(double(time().frameCount - frames) / span)) : 0;
        if (text) text->setText("FPS:" + std::to_string(framesPerSec_));
        if (watching_) showPhases();
    }
}

void FPSCounter::showPhases() {
    if (!phaseValues) return;
    std::string values = milliseconds(phases_.frameMeanUs(), phases_.frameMaxUs);
    for (sb::FramePhase p : kRows) values += milliseconds(phases_.meanUs(p), phases_.maxOf(p));
    // The renderer's counts are of its last frame; a world without one drew nothing.
    const sb::Renderer* renderer = world().service<sb::Renderer>();
    const sb::RenderStats drawn = renderer ? renderer->stats() : sb::RenderStats{};
    values += count(drawn.drawCalls);
    values += count(drawn.triangles);
    // Dropping the last newline leaves ten lines, matching the names column row for row.
    values.pop_back();
    phaseValues->setText(values);
    // Emptied so that the next read-out's means and maxima cover only its own span.
    phases_.clear();
}
