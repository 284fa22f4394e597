#include "game/ui/fps_counter.h"

#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/frame/game_settings.h"

[[maybe_unused]] static const auto fpsCounterType = sb::registerComponent<FPSCounter>("FPSCounter");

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
    startRoutine(FPS(), "FPS");
}

sb::Routine FPSCounter::FPS() {
    for (;;) {
        const long frames = time().frameCount;
        const double since = time().realtimeSinceStartup;
        co_await sb::seconds(frequency);
        const double span = time().realtimeSinceStartup - since;
        framesPerSec_ = span > 0 ? int(std::lround(double(time().frameCount - frames) / span)) : 0;
        if (text) text->setText("FPS:" + std::to_string(framesPerSec_));
    }
}
