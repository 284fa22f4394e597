#pragma once
// A level in code for the wave sequence: the enemy fixture's floor, target and enemies,
// with the target given a body (so it walks into triggers), a wave system over waves of
// real enemies, each wave closed by an area collider, the camera rig with the slow motion
// on its main camera, and stand-ins for the screens and the hand pointer that write down
// what they are asked. The scene "Level" is loaded first, so a level restart or the load
// of "Next" can be seen.
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/preferences.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/physics_body.h"
#include "engine/render/camera.h"
#include "game/camera/cam_slow_motion_delay.h"
#include "game/camera/camera_follow.h"
#include "game/enemies/enemy_wave_system.h"
#include "game/frame/next_area_pointer.h"
#include "game/frame/screen_flow.h"
#include "tests/engine/core/content_fixture.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace sbtest {

// What the screens were asked, with the real time of each call.
struct FlowCall {
    std::string what;  // "FadeOut 2", "DisableAllScreens", "ShowMenu LevelComplete"
    double real;       // s since start-up
};

struct ScreenFlowRecorder : sb::Component, ScreenFlow {
    std::vector<FlowCall>* calls = nullptr;  // the fixture's, so it outlives a scene load
    template <class Visit> void fields(Visit&) {}
    void note(std::string what) { calls->push_back({std::move(what), time().realtimeSinceStartup}); }
    void FadeOut(float duration, float) override { note("FadeOut " + std::to_string(duration).substr(0, 3)); }
    void DisableAllScreens() override { note("DisableAllScreens"); }
    void ShowMenu(const std::string& name, bool, bool) override { note("ShowMenu " + name); }
};

struct PointerRecorder : sb::Component, NextAreaPointer {
    int shown = 0, hidden = 0;
    template <class Visit> void fields(Visit&) {}
    void ActivateHandPointer() override { ++shown; }
    void DeActivateHandPointer() override { ++hidden; }
};

[[maybe_unused]] inline const auto screenFlowRecorderType =
    sb::registerComponent<ScreenFlowRecorder>("TestScreenFlowRecorder");
[[maybe_unused]] inline const auto pointerRecorderType = sb::registerComponent<PointerRecorder>("TestPointerRecorder");

struct WaveFixture : EnemyFixture {
    TempContent content;
    std::vector<FlowCall> flowCalls;
    ScreenFlowRecorder* flow = nullptr;
    PointerRecorder* pointer = nullptr;
    CameraFollow* camera = nullptr;
    CamSlowMotionDelay* slowMotion = nullptr;
    EnemyWaveSystem* waves = nullptr;
    std::vector<std::vector<EnemyAI*>> enemies;  // by wave
    std::vector<sb::BoxCollider*> areas;         // by wave

    WaveFixture() {
        content.write("build.json", R"({"scenes": ["Scenes/Level", "Scenes/Next"]})");
        content.write("Scenes/Level.json", R"({"type": "scene", "objects": [{"name": "LevelMarker"}]})");
        content.write("Scenes/Next.json", R"({"type": "scene", "objects": [{"name": "NextMarker"}]})");
    }

    void SetUp() override {
        ASSERT_TRUE(sb::SceneManager::of(world).loadSceneNow("Level"));
        EnemyFixture::SetUp();
        makeTarget({25, 0, 0});  // out of every enemy's sight
        targetObject->add<sb::PhysicsBody>()->setFreezeRotation(true, true, true);
        flow = world.create("UI")->add<ScreenFlowRecorder>();
        flow->calls = &flowCalls;
        pointer = world.create("HandPointer")->add<PointerRecorder>();
        camera = world.create("GameCamera")->add<CameraFollow>();
        camera->UseWaveAreaCollider = true;
        sb::SceneObject* main = world.create("Main Camera", &camera->object());
        main->setTag("MainCamera");
        main->add<sb::Camera>();
        slowMotion = main->add<CamSlowMotionDelay>();
    }

    // Waves of real enemies, `perWave[k]` of them in wave k standing around x = -10 k,
    // each wave closed by a solid area collider at x = -10 k - 5; the areas of later
    // waves start switched off, as in the levels. Built in one go, as a level is.
    void buildLevel(const std::vector<int>& perWave, int maxAttackers = 3) {
        sb::World::BuildScope build(world);
        sb::SceneObject* level = world.create("Waves");
        waves = level->add<EnemyWaveSystem>();
        waves->MaxAttackers = maxAttackers;
        for (size_t k = 0; k < perWave.size(); ++k) {
            const float x = -10.0f * float(k);
            EnemyWave& wave = waves->EnemyWaves.emplace_back();
            wave.WaveName = "Wave" + std::to_string(k);
            sb::SceneObject* area = world.create("Area" + std::to_string(k), level);
            area->setPosition({x - 5, 2, 0});
            area->setActive(k == 0);
            auto* box = area->add<sb::BoxCollider>();
            box->size = sb::Vec3{1, 4, 10};
            wave.AreaCollider = box;
            areas.push_back(box);
            auto& group = enemies.emplace_back();
            for (int i = 0; i < perWave[k]; ++i) {
                EnemyAI* e = makeEnemy({x - 1.5f * float(i), 0, 0});
                wave.EnemyList.emplace_back(&e->object());
                group.push_back(e);
            }
        }
    }

    void kill(EnemyAI* e) { e->Hit(blow(100, targetObject)); }
    void killWave(size_t k) {
        for (EnemyAI* e : enemies[k]) kill(e);
    }
    // The target walks into the area collider of wave k.
    void enterArea(size_t k) {
        targetObject->setPosition({areas[k]->object().position().x, 0, 0});
        steps(2);
    }
    static int coins() { return sb::Preferences::get().getInt("Coins"); }
    std::vector<std::string> flowSince(size_t first = 0) const {
        std::vector<std::string> out;
        for (size_t i = first; i < flowCalls.size(); ++i) out.push_back(flowCalls[i].what);
        return out;
    }
};

}  // namespace sbtest
