#include "engine/platform/application.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/asset_loaders.h"
#include "engine/core/content_check.h"
#include "engine/core/durable_file.h"
#include "engine/core/load_timing.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/state_dump.h"
#include "engine/core/world.h"
#include "engine/input/active_device.h"
#include "engine/io/data_folder.h"
#include "engine/online/remote_config.h"
#include "engine/platform/app_setup.h"
#include "engine/platform/content_folder.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/frame_timer.h"
#include "engine/platform/options.h"
#include "engine/platform/startup_report.h"
#include "engine/render/texture.h"
#include "engine/render/renderer.h"

namespace sb {

int runApplication(int argc, const char* const* argv, const RunChoicesHandler& takeChoices) {
    const double mainAt = load_timing::now();
    ParseResult parsed = parseOptions(argc, argv);
    for (const auto& e : parsed.errors) std::fprintf(stderr, "sidebrawl: %s\n", e.c_str());
    if (!parsed.errors.empty()) return 2;
    const Options& o = parsed.options;
    if (o.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (auto errors = checkOptionPaths(o); !errors.empty()) {
        for (const auto& e : errors) std::fprintf(stderr, "sidebrawl: %s\n", e.c_str());
        return 2;
    }
    ContentSearch content = findContentFolder(runningExecutable(argc > 0 ? argv[0] : nullptr), contentDir());
    if (content.found.empty()) {
        std::string places;
        for (const auto& p : content.tried) places += (places.empty() ? "" : ", ") + p;
        logError("sidebrawl: no content folder: none of ", places, " holds a build.json");
        return 4;
    }
    setContentDir(content.found);
    setContentOverlayDir(o.contentOverlay);
    if (o.checkContent) {
        int problems = checkContent();
        if (problems == 0) {
            log("sidebrawl: the content in ", contentDir(), " is sound");
            return 0;
        }
        logError("sidebrawl: ", problems, problems == 1 ? " content problem" : " content problems");
        return 1;
    }

    // Nothing is drawn: pictures are checked as they are read, then only their files' bytes stay.
    if (o.headless) Texture::setKeepPixelsAfterLoad(false);
    Random::seed(o.seed ? *o.seed : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    setDataFolder(o.dataDir);
    if (int n = clearStaleTemporaries(dataFolder()))
        log("sidebrawl: removed ", n, n == 1 ? " file" : " files", " left by an interrupted write in ", dataFolder());
    Preferences::get().open(dataFolder());
    World world;
    StartupReport* report = o.startupReport ? &StartupReport::install(world, mainAt) : nullptr;
    // Before anything else hooks into the world, so that its timing opens the render phase.
    if (o.benchBrawl) FrameTimer::install(world);
    world.setService(std::make_unique<LogHistory>());
    // Before the first scene, so the device choice is made after each frame's input
    // pump and before anything in the scene reads it.
    ActiveDevice::install(world, inputDeviceFromName(o.input).value_or(InputDevice::Keyboard));
    if (!o.remoteConfig.empty()) {
        // Before the set-up starts the config from its cache and address.
        std::string error;
        if (!RemoteConfig::of(world).startFromFile(o.remoteConfig, error)) {
            logError("sidebrawl: --remote-config: ", error);
            return 2;
        }
    }
    setUpWorld(world, {.soundDevice = !o.headless});
    if (o.quality) Renderer::of(world).pinQuality(*o.quality);
    if (o.level || !o.player.empty() || !o.arenaEnemy.empty() || o.arenaEnemies || o.dev || o.noAds || o.autoplay) {
        std::string error =
            "--level, --player, --dev, --no-ads, --autoplay and the arena options need the game, and this build has none";
        RunChoices choices{o.level, o.player, o.arenaEnemy, o.arenaEnemies, o.benchBrawl.has_value(), o.dev, o.noAds,
                           o.autoplay, o.autoplayLevels};
        if (!takeChoices || !takeChoices(world, choices, error)) {
            logError("sidebrawl: ", error);
            return 2;
        }
    }
    SceneManager& scenes = SceneManager::of(world);
    if (report) report->stageDone(StartupStage::Services);
    OpenedWindow window;
    if (!o.headless) {
        // The two longest parts of a windowed start share nothing: the window (SDL, the
        // GL context) touches no content, and reading the first scene's files touches no
        // world and no device. So the files are read on a thread of their own meanwhile;
        // the scene is then made from them here, where it always was.
        const BuildList& list = scenes.buildList();
        const int first = o.scene.empty() ? 0 : list.indexOf(o.scene);
        std::jthread reading;
        if (first >= 0 && first < scenes.sceneCount())
            reading = std::jthread([path = list.scenes[size_t(first)].path] { Resources::load<SceneAsset>(path); });
        window = openWindow(o);
        if (report && window.window) report->stageDone(StartupStage::Window);
    }
    if (!(o.scene.empty() ? scenes.loadSceneNow(0) : scenes.loadSceneNow(o.scene))) {
        if (o.scene.empty()) logError("sidebrawl: cannot start: the build list has no loadable scene at index 0");
        else logError("sidebrawl: --scene: cannot start in scene \"", o.scene, "\"");
        return 4;
    }
    if (report) report->stageDone(StartupStage::FirstScene);
    if (int code = runFrameLoop(world, o, std::move(window)); code != 0) return code;
    if (!o.dumpStateFile.empty() && !writeStateDump(world, o.dumpStateFile)) return 5;
    return 0;
}

}  // namespace sb
