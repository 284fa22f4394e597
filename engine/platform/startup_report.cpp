/*
 * Turns clock readings into a STARTUP line after the first frame and SCENELOAD lines for loads
 * noticed later. install() comes first: it switches the load timing on and stores the zero point;
 * stageDone() then marks stage ends and frameDone() closes each frame. A load noticed at the end
 * of one frame is reported at the end of the next, against the totals saved for that load.
 */
#include "engine/platform/startup_report.h"

#include <sys/resource.h>

#include <cstdio>

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

namespace sb {

namespace {

double ms(double seconds) { return seconds * 1000.0; }

// The loader's and the static constructors' work before main: CPU time, the only clock
// a process has for its own start.
double cpuMsSoFar() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto sec = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return ms(sec(u.ru_utime) + sec(u.ru_stime));
}

double spansMs(const LoadTotals& t) {
    double sum = 0;
    for (double s : t.seconds) sum += s;
    return ms(sum);
}

}  // namespace

StartupReport& StartupReport::install(World& world, double mainAt) {
    auto& r = world.setService(std::make_unique<StartupReport>());
    r.mainAt_ = mainAt;
    // CPU time counts from the process's start, so anything main burned before this call is
    // included; install early.
    r.beforeMainCpuMs_ = cpuMsSoFar();
    load_timing::enable(true);
    return r;
}

StartupReport* StartupReport::find(World& world) { return world.service<StartupReport>(); }

void StartupReport::stageDone(StartupStage stage) { stageEnd_[size_t(stage)] = load_timing::now(); }

void StartupReport::frameDone(World& world) {
    const double now = load_timing::now();
    ++frames_;
    if (frames_ == 1) {
        printStartup(world, now);
        // Loads up to here belong to the STARTUP line and get no SCENELOAD line.
        loadsSeen_ = load_timing::sceneLoads();
    } else if (loadPending_) {
        printSceneLoad(world, now);
        loadPending_ = false;
    }
    // Comes after the pending report, so a load found now waits one more frame. Several loads
    // within one frame give one line, measured from the last.
    if (load_timing::sceneLoads() > loadsSeen_) {
        loadsSeen_ = load_timing::sceneLoads();
        loadPending_ = true;
        loadAt_ = load_timing::lastSceneLoadAt();
        atLoad_ = load_timing::totalsAtLastSceneLoad();
    }
    lastFrameEnd_ = now;
}

void StartupReport::printStartup(World& world, double now) {
    // A stage that did not happen (no window) takes no time.
    double at = mainAt_, lengths[size_t(StartupStage::Count)] = {};
    for (size_t i = 0; i < size_t(StartupStage::Count); ++i)
        if (stageEnd_[i] > 0) {
            // Each stage runs from the previous marked end, so stages must end in enum order. With
            // main at 1.0 and ends at 1.2 and 1.5, the lengths are 0.2 and 0.3, and the first
            // frame counts from 1.5.
            lengths[i] = stageEnd_[i] - at;
            at = stageEnd_[i];
        }
    const LoadTotals t = load_timing::totals();
    std::printf(
        "STARTUP scene=%s before_main_cpu_ms=%.1f interactive_ms=%.1f services_ms=%.1f first_scene_ms=%.1f "
        "window_ms=%.1f gl_shaders_ms=%.1f first_frame_ms=%.1f content_parse_ms=%.1f template_copies_ms=%.1f "
        "physics_bodies_ms=%.1f\n",
        SceneManager::of(world).activeSceneName().c_str(), beforeMainCpuMs_, ms(now - mainAt_),
        ms(lengths[size_t(StartupStage::Services)]), ms(lengths[size_t(StartupStage::FirstScene)]),
        ms(lengths[size_t(StartupStage::Window)]), ms(lengths[size_t(StartupStage::GlAndShaders)]), ms(now - at),
        ms(t[LoadWork::ContentParse]), ms(t[LoadWork::TemplateCopies]), ms(t[LoadWork::PhysicsBodies]));
    std::fflush(stdout);
}

void StartupReport::printSceneLoad(World& world, double now) {
    const LoadTotals t = load_timing::totals() - atLoad_;
    // The rest is this total minus all spans: 120 ms with 95 ms of spans leaves 25. The first
    // frame's time lies inside the total, so the fields do not add up to it.
    const double total = ms(now - loadAt_);
    std::printf(
        "SCENELOAD scene=%s total_ms=%.1f unload_ms=%.1f content_parse_ms=%.1f template_copies_ms=%.1f "
        "physics_bodies_ms=%.1f rest_ms=%.1f first_frame_ms=%.1f\n",
        SceneManager::of(world).activeSceneName().c_str(), total, ms(t[LoadWork::SceneUnload]),
        ms(t[LoadWork::ContentParse]), ms(t[LoadWork::TemplateCopies]), ms(t[LoadWork::PhysicsBodies]),
        total - spansMs(t), ms(now - lastFrameEnd_));
    std::fflush(stdout);
}

}  // namespace sb
