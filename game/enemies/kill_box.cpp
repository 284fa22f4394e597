#include "game/enemies/kill_box.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/frame/screen_flow.h"

[[maybe_unused]] static const auto killBoxType = sb::registerComponent<KillBox>("KillBox");

namespace {
constexpr float kRestartFade = 0.7f;  // s
}  // namespace

void KillBox::onTriggerEnter(sb::Collider& other) {
    sb::SceneObject& victim = other.object();
    const bool player = victim.compareTag("Player");
    const bool enemy = victim.compareTag("Enemy");
    if ((RestartOnPlayerKill && player) || (RestartOnEnemyKill && enemy))
        if (!isRoutineRunning("RestartLevel")) startRoutine(RestartLevel(), "RestartLevel");
    // Through the enemy's own death, which reports it once (coins, its wave) however
    // often it touches the box, and not at all when it had already died.
    if (enemy) victim.send("Death");
    world().destroy(&victim);
}

sb::Routine KillBox::RestartLevel() {
    if (ScreenFlow* flow = world().findActive<ScreenFlow>()) {
        flow->FadeOut(kRestartFade, 0);
        co_await sb::seconds(kRestartFade);
    }
    sb::SceneManager& scenes = sb::SceneManager::of(world());
    scenes.loadScene(scenes.activeSceneName());
}
