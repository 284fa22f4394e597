/*
 * Drives the world frame by frame and decides how far each frame moves the clock, what is written
 * after it and how long to wait before the next. Set-up comes first: script and recorder are
 * hooked to the input, then the window is opened and attached to the world. Each pass then runs
 * one world frame, writes the dumps and pictures due, swaps and paces. The benchmark, headless and
 * windowed paths share the frame counter and `done`, which also tells the final screenshot that
 * its moment has come.
 */
#include "engine/platform/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/phase_clock.h"
#include "engine/core/scene_object.h"
#include "engine/core/state_dump.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/online/app_services.h"
#include "engine/platform/frame_timer.h"
#include "engine/platform/stats_line.h"
#include "engine/platform/startup_report.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/ui/element_point.h"

namespace sb {

namespace {

using Clock = std::chrono::steady_clock;

// Asked before each frame, so `--frames 0` runs none, and again after a frame to learn whether it
// was the last. The 1e-9 absorbs rounding in the summed clock, which could otherwise cost an extra
// frame.
bool done(World& world, const Options& o, long frames, const Input& input) {
    if (input.quitRequested() || AppServices::of(world).quitRequested()) return true;
    if (o.frames && frames >= *o.frames) return true;
    if (o.seconds && world.time().realtimeSinceStartup + 1e-9 >= *o.seconds) return true;
    return false;
}

// The benchmark's one machine-readable line.
void printBrawlLine(const Options& o, const FrameTimer& timer) {
    FrameTimes t = timer.times();
    const char* unit = o.headless ? "step" : "frame";
    // The unit prefixes the keys: a headless run prints steps=, step_mean_us= and so on, a
    // windowed one frames=, frame_mean_us=. benchBrawl must be set, which holds because the loop
    // has a timer only then.
    std::printf("BRAWL mode=%s n=%d %ss=%d %s_mean_us=%.1f %s_p95_us=%.1f %s_median_us=%.1f %s_p99_us=%.1f\n",
                o.headless ? (o.brawlPlayer ? "headless-fight" : "headless") : (o.brawlPlayer ? "rendered-fight" : "rendered"),
                *o.benchBrawl, unit, t.count, unit, t.meanUs, unit, t.p95Us, unit,
                t.medianUs, unit, t.p99Us);
    std::fflush(stdout);
}

void reportStats(World& world, const Renderer& renderer, PhaseWindow& window, double& next) {
    const double now = world.time().realtimeSinceStartup;
    if (now + 1e-9 < next) return;
    printStatsLine(stdout, window, renderer.stats(), world.objectCount());
    window.clear();
    // Adding 1 to the due time, not to now, stops drift: due 10, printed at 10.01, next due 11.
    // After a stall, due 10 and now 15.2 give 15.2, so the missed lines do not all follow.
    next = std::max(next + 1.0, now);
}

}  // namespace

// Exit codes: 0 for a full run, 2 for unusable options, script or recording, 3 for a window or
// screenshot that failed, 5 for a state dump not written.
int runFrameLoop(World& world, const Options& o) {
    Input& input = Input::of(world);
    Renderer& renderer = Renderer::of(world);
    if (o.headless && (!o.screenshot.empty() || o.screenshotFrames)) {
        std::fprintf(stderr, "sidebrawl: %s needs a window; drop --headless\n",
                     o.screenshot.empty() ? "--screenshot-frames" : "--screenshot");
        return 2;
    }
    // With no frame run, the capture inside the loop would never be reached.
    if (!o.screenshot.empty() && o.frames && *o.frames == 0) {
        std::fprintf(stderr, "sidebrawl: --screenshot needs at least one frame (--frames 1 or more)\n");
        return 2;
    }
    ScriptPlayer* player = nullptr;
    if (!o.script.empty()) {
        std::vector<std::string> errors;
        auto script = InputScript::load(o.script, errors);
        for (const auto& e : errors) std::fprintf(stderr, "sidebrawl: %s\n", e.c_str());
        if (!script) return 2;
        auto playerOwned = std::make_unique<ScriptPlayer>(std::move(*script));
        // Ownership moves to the input below; this plain pointer is kept to read the player's
        // error after each frame.
        player = playerOwned.get();
        player->setElementLocator([&world](const std::string& path, Vec2 offset, Vec2& point, std::string& why) {
            SceneObject* o = world.find(path);
            if (!o) {
                why = "no active object '" + path + "'";
                return false;
            }
            return ui::elementScreenPoint(*o, offset, point, why);
        });
        input.addSource(std::move(playerOwned));
        input.liveDevicesMuted = true;
    }
    std::unique_ptr<ScriptRecorder> recorder;
    if (!o.record.empty()) {
        std::string error;
        recorder = ScriptRecorder::open(o.record, error);
        if (!recorder) {
            std::fprintf(stderr, "sidebrawl: %s\n", error.c_str());
            return 2;
        }
        recorder->attach(input);
    }

    StartupReport* report = StartupReport::find(world);
    std::unique_ptr<Window> window;
    if (!o.headless) {
        WindowSettings ws;
        ws.width = o.windowWidth;
        ws.height = o.windowHeight;
        std::string error;
        window = Window::open(ws, error);
        if (window && report) report->stageDone(StartupStage::Window);
        if (!window || !window->attach(world, error)) {
            std::fprintf(stderr, "sidebrawl: %s\n", error.c_str());
            return 3;
        }
        if (report) report->stageDone(StartupStage::GlAndShaders);
    }

    // The options come in as const, so the copy is what can be given an end.
    Options run = o;
    // A screenshot with no end given is taken after the first frame.
    if (!run.screenshot.empty() && !run.frames && !run.seconds) run.frames = 1;
    // The benchmark steps one fixed step per frame, unpaced, and times each frame.
    FrameTimer* timer = o.benchBrawl ? &FrameTimer::install(world) : nullptr;  // made at start-up
    // --stats: one line a second of real time (of the clock's seconds when headless).
    PhaseWindow statsWindow;
    double nextStats = 0;
    if (o.stats) {
        PhaseClock::of(world).watch(&statsWindow);
        nextStats = world.time().realtimeSinceStartup + 1.0;
    }
    long frames = 0;
    auto last = Clock::now();
    auto deadline = last;
    while (!done(world, run, frames, input)) {
        // Read anew each frame, so a changed target rate counts from the next one. Zero or less
        // gives period 0, which means no sleeping and a 1/60 s step wherever an even step is
        // needed.
        int rate = world.time().targetFrameRate;
        float period = rate > 0 ? 1.0f / float(rate) : 0.0f;
        if (timer) {
            // `frames` counts finished frames, so the warm-up is over here and exactly
            // kBrawlMeasuredFrames remain of the count set by the option parser.
            if (frames == kBrawlWarmUpFrames) timer->startMeasuring(!window);
            timer->frameBegins();
            float step = world.time().fixedDeltaTime;
            world.frame(step > 0 ? step : 1.0f / 60.0f);
            // Without a window the timing ends here; with one it ends after the swap, which is
            // therefore part of the measured frame.
            if (!window) timer->frameEnds();
        } else if (!window) {
            // Headless runs step the clock at the target rate without waiting for it.
            world.frame(period > 0 ? period : 1.0f / 60.0f);
        } else {
            auto now = Clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            // Frames saved one by one step evenly, so a run repeats frame for frame.
            bool even = frames == 0 || o.screenshotFrames;
            world.frame(even ? (period > 0 ? period : 1.0f / 60.0f) : dt);
        }
        // Counted before the dumps and captures, so the frame numbers they use start at 1.
        ++frames;
        PhaseClock* clock = world.phaseClock();
        if (clock) clock->skip();
        if (recorder) recorder->flush();
        if (player && !player->error().empty()) {
            std::fprintf(stderr, "sidebrawl: %s\n", player->error().c_str());
            return 2;
        }
        for (const FrameDump& d : run.dumpStateAt)
            if (d.frame == frames && !writeStateDump(world, d.file)) return 5;
        if (!window) {
            if (clock) clock->endFrame();
            if (o.stats) reportStats(world, renderer, statsWindow, nextStats);
            if (report) report->frameDone(world);
            continue;
        }
        // Both ends are included. Frame 7 becomes DIR/frame_00007.png; 32 characters hold even the
        // longest 64-bit number.
        if (o.screenshotFrames && frames >= o.screenshotFrames->from && frames <= o.screenshotFrames->to) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame_%05ld.png", frames);
            std::string error;
            if (!renderer.captureToFile(o.screenshotFrames->dir + name, 1, error)) {
                std::fprintf(stderr, "sidebrawl: screenshot of frame %ld failed: %s\n", frames, error.c_str());
                return 3;
            }
        }
        // The raised count makes `done` answer for the loop test to come, so this is the last
        // frame, a quit included. Captures stand before the swap, after which OpenGL leaves the
        // back buffer undefined.
        if (!run.screenshot.empty() && done(world, run, frames, input)) {
            std::string error;
            if (!renderer.captureToFile(run.screenshot, run.screenshotScale, error)) {
                std::fprintf(stderr, "sidebrawl: screenshot failed: %s\n", error.c_str());
                return 3;
            }
            log("Screenshot saved: ", run.screenshot);
        }
        if (clock) clock->skip();
        window->swap();
        if (clock) {
            clock->lap(FramePhase::SwapWait);
            clock->endFrame();
        }
        if (o.stats) reportStats(world, renderer, statsWindow, nextStats);
        if (report) report->frameDone(world);
        if (timer) {
            timer->frameEnds();
            continue;
        }
        // Vsync paces us when the display runs at the target rate; otherwise sleep,
        // keeping a steady beat and not trying to catch up after a stall.
        bool vsyncPaces = window->vsync() && rate > 0 && std::abs(window->refreshRate() - rate) <= 1;
        if (period > 0 && !vsyncPaces) {
            auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(period));
            deadline += step;
            auto now = Clock::now();
            // With a 16.7 ms step and a deadline of 116.7: at 110 it sleeps 6.7 ms; at 120 it
            // returns at once and keeps the beat; at 150 it is more than a step late, so the beat
            // restarts from now.
            if (deadline < now - step) deadline = now;
            else std::this_thread::sleep_until(deadline);
        }
    }
    if (window) window->detach();
    if (timer) printBrawlLine(o, *timer);
    log("sidebrawl: ran ", frames, " frames");
    bool unreached = false;
    // A dump asked for beyond the last frame turns an otherwise good run into exit code 5, so a
    // calling script notices the absent file.
    for (const FrameDump& d : run.dumpStateAt)
        if (d.frame > frames) {
            logError("--dump-state-at ", d.frame, ":", d.file, ": the run ended after ", frames, " frames; not written");
            unreached = true;
        }
    return unreached ? 5 : 0;
}

}  // namespace sb
