/*
 * Takes a level through its waves, from putting all listed enemies to sleep to the level's end.
 * awake deactivates them, then start prepares the first arena and wakes wave 0. After that the
 * OnUnitDestroy event drives progress: each kill shortens the current wave's list, and an empty
 * list advances currentWave. The next wave is not woken at that point; the cleared collider
 * becomes a trigger that holds a pointer back to this system. When no wave has enemies left,
 * LevelComplete plays the ending.
 */
#include "game/enemies/enemy_wave_system.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/camera/cam_slow_motion_delay.h"
#include "game/camera/camera_follow.h"
#include "game/camera/main_camera.h"
#include "game/enemies/area_collider_trigger.h"
#include "game/enemies/enemy_actions.h"
#include "game/enemies/enemy_manager.h"
#include "game/frame/next_area_pointer.h"
#include "game/frame/screen_flow.h"

// "SetEnemyTactics" is a delayed call after each wave start.
[[maybe_unused]] static const auto enemyWaveSystemType =
    sb::registerComponent<EnemyWaveSystem>("EnemyWaveSystem").answers("SetEnemyTactics", &EnemyWaveSystem::SetEnemyTactics);

namespace {

// By then the enemies a wave start woke have registered.
constexpr float kTacticsDelay = 0.1f;  // s
constexpr float kPauseBeforeFade = 1;  // s
constexpr float kLevelEndFade = 2;     // s

}  // namespace

void EnemyWaveSystem::awake() {
    // Before any enemy starts, so none registers before its wave.
    if (enabled()) DisableAllEnemies();
}

// Tied to enabling, so a disabled system neither pays coins nor advances waves.
void EnemyWaveSystem::onEnable() { EnemyActions::OnUnitDestroy(world()).subscribe(this, &EnemyWaveSystem::onUnitDestroy); }

void EnemyWaveSystem::onDisable() { EnemyActions::OnUnitDestroy(world()).unsubscribe(this); }

// The order matters: UpdateAreaColliders switches the hand pointer on, and StartNewWave switches
// it off again because the fight begins at once.
void EnemyWaveSystem::start() {
    currentWave = 0;
    UpdateAreaColliders();
    StartNewWave();
}

void EnemyWaveSystem::DisableAllEnemies() {
    for (size_t k = 0; k < EnemyWaves.size(); ++k) {
        EnemyWave& wave = EnemyWaves[k];
        // A missing enemy can never report its destruction, so its entry would keep the wave from
        // ever completing. Dropping such entries also lets the loop below use each one without a
        // test.
        const size_t missing = size_t(std::erase_if(wave.EnemyList, [](const sb::ObjectRef& e) { return !e; }));
        if (missing > 0)
            sb::logError("EnemyWaveSystem on '", object().path(), "': wave ", k, " \"", wave.WaveName, "\" names ", missing,
                         " missing enem", missing == 1 ? "y" : "ies", "; the wave goes on without");
        // The last wave is exempt, since no wave waits behind its collider.
        if (!wave.AreaCollider && k + 1 < EnemyWaves.size())
            sb::logError("EnemyWaveSystem on '", object().path(), "': wave ", k, " \"", wave.WaveName,
                         "\" has no AreaCollider; the wave after it can never start");
        for (const sb::ObjectRef& e : wave.EnemyList) e->setActive(false);
    }
}

void EnemyWaveSystem::StartNewWave() {
    if (auto* pointer = world().findActive<NextAreaPointer>()) pointer->DeActivateHandPointer();
    if (currentWave < 0 || currentWave >= int(EnemyWaves.size())) {
        sb::logError("EnemyWaveSystem on '", object().path(), "': no wave ", currentWave, " to start (", EnemyWaves.size(),
                     " waves)");
        return;
    }
    // Tested again because an enemy may have been destroyed between awake and the start of its
    // wave.
    for (const sb::ObjectRef& e : EnemyWaves[size_t(currentWave)].EnemyList)
        if (e) e->setActive(true);
    invoke("SetEnemyTactics", kTacticsDelay);
}

// Expects currentWave to be advanced already and treats the wave before it as cleared. After wave
// 0 falls, currentWave is 1: collider 0 becomes the trigger onward and collider 1 bounds the new
// arena. At the start currentWave is 0, so nothing counts as cleared.
void EnemyWaveSystem::UpdateAreaColliders() {
    const int count = int(EnemyWaves.size());
    if (currentWave > 0 && currentWave <= count)
        if (sb::BoxCollider* cleared = EnemyWaves[size_t(currentWave - 1)].AreaCollider.get()) {
            cleared->setEnabled(true);
            cleared->setTrigger(true);
            auto* trigger = cleared->object().add<AreaColliderTrigger>();
            trigger->EnemyWaveSystem = this;
        }
    // Null when the wave has no collider or the index is out of range; the camera is then given
    // null as well.
    sb::BoxCollider* current =
        currentWave >= 0 && currentWave < count ? EnemyWaves[size_t(currentWave)].AreaCollider.get() : nullptr;
    if (current) current->object().setActive(true);
    if (auto* camera = world().findActive<CameraFollow>()) camera->CurrentAreaCollider = current;
    if (auto* pointer = world().findActive<NextAreaPointer>()) pointer->ActivateHandPointer();
}

// Looks at the lists of all waves, not at currentWave, so the level ends only when no wave has an
// enemy left.
bool EnemyWaveSystem::allWavesCompleted() const {
    int complete = 0;
    for (const EnemyWave& wave : EnemyWaves)
        if (wave.waveComplete()) ++complete;
    return complete == int(EnemyWaves.size());
}

void EnemyWaveSystem::SetEnemyTactics() { EnemyManager::of(world()).SetEnemyTactics(); }

void EnemyWaveSystem::onUnitDestroy(sb::SceneObject* g) {
    sb::Preferences& prefs = sb::Preferences::get();
    // Paid before any wave test, so an enemy that belongs to no wave earns coins too.
    prefs.setInt("Coins", prefs.getInt("Coins") + kCoinsPerKill);
    if (currentWave < 0 || currentWave >= int(EnemyWaves.size())) return;
    EnemyWave& wave = EnemyWaves[size_t(currentWave)];
    // An enemy outside the current wave leaves the list as it was.
    wave.RemoveEnemyFromWave(g);
    if (!wave.waveComplete()) return;
    // Must come before UpdateAreaColliders, which finds the cleared wave at currentWave - 1.
    ++currentWave;
    if (!allWavesCompleted())
        UpdateAreaColliders();
    else
        startRoutine(LevelComplete(), "LevelComplete");
}

// Plays the ending in steps: optional slow motion, a pause, the fade, removal of the players, then
// a new scene or the menu. Without a CamSlowMotionDelay on the main camera or without a
// ScreenFlow, that step and its wait are skipped.
sb::Routine EnemyWaveSystem::LevelComplete() {
    if (activateSlowMotionOnLastHit)
        if (auto* slowMotion = FindOnMainCamera<CamSlowMotionDelay>(world())) {
            slowMotion->StartSlowMotionDelay(effectDuration);
            // Real time: the slow motion lasts this long on the clock, whatever it does to game time.
            co_await sb::realSeconds(effectDuration);
        }
    co_await sb::seconds(kPauseBeforeFade);
    if (ScreenFlow* flow = world().findActive<ScreenFlow>()) {
        flow->FadeOut(kLevelEndFade, 0);
        // Waits as long as the fade takes, so the players vanish only once it is over.
        co_await sb::seconds(kLevelEndFade);
    }
    for (sb::SceneObject* player : world().findWithTag("Player")) world().destroy(player);
    if (loadNewLevel) {
        if (!levelName.empty()) sb::SceneManager::of(world()).loadScene(levelName);
        co_return;
    }
    // Looked up again: the interface may have gone during the fade.
    if (ScreenFlow* flow = world().findActive<ScreenFlow>()) {
        flow->DisableAllScreens();
        flow->ShowMenu("LevelComplete", true, true);
    }
}
