#include "game/ui/screenshot_taker.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/io/data_folder.h"
#include "engine/render/renderer.h"

[[maybe_unused]] static const auto screenShotTakerType = sb::registerComponent<ScreenShotTaker>("ScreenShotTaker");

void ScreenShotTaker::start() { ssNo = sb::Preferences::get().getInt("ssNo"); }

void ScreenShotTaker::update() {
    if (sb::Input::of(world()).getKeyDown(sb::Key::A)) TakeScreenshot();
}

void ScreenShotTaker::TakeScreenshot() {
    sb::Renderer& renderer = sb::Renderer::of(world());
    if (renderer.headless()) {
        sb::logError("ScreenShotTaker: no screen to capture in a run without a window; screenshot ", ssNo, " not taken");
        return;
    }
    std::string error;
    auto path = sb::dataPath(std::to_string(ssNo) + ".png", error);
    if (!path) {
        sb::logError("ScreenShotTaker: ", error);
        return;
    }
    renderer.requestScreenshot(*path, 2);
    ++ssNo;
    sb::Preferences::get().setInt("ssNo", ssNo);
}
