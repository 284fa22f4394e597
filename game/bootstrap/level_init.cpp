#include "game/bootstrap/level_init.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/required_content.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "game/audio/audio_player.h"
#include "game/camera/camera_follow.h"
#include "game/frame/input_manager.h"
#include "game/frame/player_options.h"
#include "game/ui/settings.h"
#include "game/ui/ui_manager.h"

[[maybe_unused]] static const auto levelInitType = sb::registerComponent<LevelInit>("LevelInit")
                                                       .answers("PlayMusic", &LevelInit::PlayMusic)
                                                       .answers("ShowMenuAtStart", &LevelInit::ShowMenuAtStart);

namespace {

// A copy of the service template at the world origin; a missing template is reported
// and the scene goes on without that service.
using ServiceTemplate = sb::RequiredResource<sb::ObjectTemplate>;
const ServiceTemplate audioPlayerTemplate{"AudioPlayer"};
const ServiceTemplate inputManagerTemplate{"InputManager"};
const ServiceTemplate uiTemplate{"UI"};
const ServiceTemplate gameCameraTemplate{"GameCamera"};

sb::SceneObject* createService(sb::World& world, const ServiceTemplate& service) {
    auto tmpl = service.load();
    if (!tmpl) {
        sb::logError("LevelInit: no object template at \"", service.path(), "\"");
        return nullptr;
    }
    return sb::instantiate(world, *tmpl, sb::Vec3{}, sb::Quat::identity());
}

}  // namespace

void LevelInit::start() {
    settings = GameSettings::Load();
    if (settings) {
        time().timeScale = settings->timeScale;
        time().targetFrameRate = settings->framerate;
    }
    // The stored picture quality holds from the first scene of a run, not only once the
    // settings panel has been opened.
    sb::Renderer::of(world()).setQuality(Settings::storedQuality() - 1);
    // So do the player's options (the text size, say).
    PlayerOptions::of(world());

    sb::World& w = world();
    if (!w.findActive<AudioPlayer>() && createAudioPlayer) audioplayer = createService(w, audioPlayerTemplate);
    if (!w.findActive<InputManager>() && createInputManager) createService(w, inputManagerTemplate);
    if (!w.findActive<UIManager>() && createUI) createService(w, uiTemplate);
    if (!w.findActive<CameraFollow>() && createGameCamera) createService(w, gameCameraTemplate);

    if (playMusic && createAudioPlayer) invoke("PlayMusic", 1.0f);
    if (!showMenuAtStart.empty()) ShowMenuAtStart();
}

void LevelInit::PlayMusic() {
    sb::SceneObject* player = audioplayer.get();
    if (!player) return;
    if (auto* audio = player->get<AudioPlayer>()) audio->playMusic(LevelMusic);
}

void LevelInit::ShowMenuAtStart() {
    auto* ui = world().findActive<UIManager>();
    if (!ui) {
        sb::logError("LevelInit: no UIManager in the scene to show \"", showMenuAtStart, "\"");
        return;
    }
    ui->ShowMenu(showMenuAtStart);
}
