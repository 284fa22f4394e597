// The game's class-wide values (run-wide settings, listener lists, the latest instance
// of a manager) belong to the world that runs them, so two worlds in one process, or
// two tests, never share them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "game/audio/audio_player.h"
#include "game/audio/global_audio_player.h"
#include "game/audio/sound_manager.h"
#include "game/bootstrap/game_manager.h"
#include "game/frame/global_game_settings.h"
#include "game/frame/input_manager.h"
#include "game/units/health_system.h"

namespace {

// For components that register themselves when they start: adding one is not enough, so a frame
// has to run before the value can be seen.
template <class T>
void addTo(sb::World& world) {
    world.create("Object")->add<T>();
    world.frame(1.0f / 60);  // starts run here
}

// The steps run in the order listen, act, seen. Event cases count what their listeners hear, while
// the others leave the listener empty and read the value back from the world.
struct Case {
    const char* name;
    // Counts what the world's listeners hear; empty where the value is not an event.
    std::function<void(sb::World&, int& heard)> listen;
    // Sets, raises or registers in one world.
    std::function<void(sb::World&)> act;
    // Asked of both worlds after only one has acted, so it must give true for the first and false
    // for the second.
    std::function<bool(sb::World&, int heard)> seen;
};

bool heardAny(sb::World&, int heard) { return heard > 0; }

InputManager* touchInput(sb::World& w) { return w.create("InputManager")->add<InputManager>(); }

TEST(WorldScopedValues, WhatOneWorldSetsRaisesOrRegistersAnotherNeverSees) {
    const Case cases[] = {
        {"InputManager::onInputEvent",
         [](sb::World& w, int& heard) {
             // Holds the counter by reference, so the counter has to outlive the world that keeps
             // this subscription.
             InputManager::onInputEvent(w).subscribe([&heard](const std::string&, BUTTONSTATE) { ++heard; });
         },
         [](sb::World& w) { touchInput(w)->OnTouchScreenInputEvent("Punch", BUTTONSTATE::PRESS); }, heardAny},
        {"InputManager::onDirectionInputEvent",
         [](sb::World& w, int& heard) {
             InputManager::onDirectionInputEvent(w).subscribe([&heard](sb::Vec2, bool) { ++heard; });
         },
         [](sb::World& w) { touchInput(w)->OnTouchScreenJoystickEvent({1, 0}); }, heardAny},
        {"InputManager::defendKeyDown", {},
         [](sb::World& w) { touchInput(w)->OnTouchScreenInputEvent("Defend", BUTTONSTATE::PRESS); },
         [](sb::World& w, int) { return InputManager::defendKeyDown(w); }},
        {"HealthSystem::onHealthChange",
         [](sb::World& w, int& heard) {
             HealthSystem::onHealthChange(w).subscribe([&heard](float, sb::SceneObject*) { ++heard; });
         },
         [](sb::World& w) { w.create("Unit")->add<HealthSystem>()->SubstractHealth(1); }, heardAny},
        {"GlobalGameSettings::Player1Prefab", {},
         [](sb::World& w) {
             GlobalGameSettings::of(w).Player1Prefab = sb::Resources::load<sb::ObjectTemplate>("InputManager");
             // Leaves only this lambda when it fails. It tells a template that did not load apart
             // from a setting that was not kept.
             ASSERT_TRUE(GlobalGameSettings::of(w).Player1Prefab);
         },
         [](sb::World& w, int) { return bool(GlobalGameSettings::of(w).Player1Prefab); }},
        {"GlobalGameSettings::LevelData", {},
         [](sb::World& w) { GlobalGameSettings::of(w).LevelData.push_back(std::make_shared<LevelData>()); },
         [](sb::World& w, int) { return !GlobalGameSettings::of(w).LevelData.empty(); }},
        {"GlobalGameSettings::currentLevelId", {},
         [](sb::World& w) { GlobalGameSettings::of(w).currentLevelId = 3; },
         [](sb::World& w, int) { return GlobalGameSettings::of(w).currentLevelId == 3; }},
        {"GameManager::instance", {}, [](sb::World& w) { addTo<GameManager>(w); },
         [](sb::World& w, int) { return bool(GameManager::instance(w)); }},
        {"SoundManager::instance", {}, [](sb::World& w) { addTo<SoundManager>(w); },
         [](sb::World& w, int) { return bool(SoundManager::instance(w)); }},
        {"GlobalAudioPlayer::audioPlayer", {}, [](sb::World& w) { addTo<AudioPlayer>(w); },
         [](sb::World& w, int) { return bool(GlobalAudioPlayer::of(w).audioPlayer); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sb::LogCapture log;  // a bare game manager or sound player reports what it lacks
        // Declared before the worlds and so destroyed after them, which keeps the listeners'
        // references valid while the worlds shut down.
        int heardHere = 0, heardThere = 0;
        // Both worlds are new for each case and alive together, so a value held per process would
        // show up in the second one.
        sb::World here, there;
        // Both worlds get their listener before anything happens; subscribing the second one later
        // could hide an event that reached it.
        if (c.listen) {
            c.listen(here, heardHere);
            c.listen(there, heardThere);
        }
        // Only the first world acts. The second runs no frame and raises nothing, so whatever it
        // reports must have leaked across.
        c.act(here);
        EXPECT_TRUE(c.seen(here, heardHere)) << "the world it happened in sees it";
        EXPECT_FALSE(c.seen(there, heardThere)) << "another world in the same process does not";
    }
}

}  // namespace
