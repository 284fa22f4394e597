/*
 * Slows the game's clock for a span of real time and then puts the configured speed back. Each
 * start stops the running routine by name before starting anew, so the span counts from the latest
 * call.
 */
#include "game/camera/cam_slow_motion_delay.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "game/frame/game_settings.h"
#include "game/frame/player_options.h"

[[maybe_unused]] static const auto camSlowMotionDelayType =
    sb::registerComponent<CamSlowMotionDelay>("CamSlowMotionDelay");

void CamSlowMotionDelay::StartSlowMotionDelay(float duration) {
    if (!PlayerOptions::of(world()).slowMotion) return;
    stopRoutine("SlowMotionRoutine");
    startRoutine(SlowMotionRoutine(duration), "SlowMotionRoutine");
}

sb::Routine CamSlowMotionDelay::SlowMotionRoutine(float duration) {
    sb::Time& clock = time();
    clock.timeScale = slowMotionTimeScale;
    // Real time, so the span does not stretch with the time scale it sets.
    const double started = clock.realtimeSinceStartup;
    while (clock.realtimeSinceStartup < started + duration) co_await sb::nextFrame();
    // Loaded rather than remembered from the start: when one slow motion replaces another, the
    // scale found at its start is already the slowed one.
    auto settings = GameSettings::Load();
    clock.timeScale = settings ? settings->timeScale : 1.0f;
}
