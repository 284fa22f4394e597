#pragma once
// A floor on "Environment" and the player as its template builds it: root with state,
// health, movement, combat, body and capsule on "Player", a model child with a small
// state machine and the UnitAnimator. Targets are boxes on "Enemy" that write down
// the hits they take. Animation events are called by hand where a test needs them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "game/frame/input_manager.h"
#include "game/units/health_system.h"
#include "game/units/player_combat.h"
#include "game/units/player_movement.h"
#include "game/units/unit_animator.h"

namespace sbtest {

inline constexpr float kCombatStep = 0.02f;  // s; one frame is one fixed step

struct TakesHits : sb::Component, IDamagable {
    std::vector<DamageObject> hits;
    template <class Visit> void fields(Visit&) {}
    void Hit(const DamageObject& d) override { hits.push_back(d); }
};

inline DamageObject playerAttack(const char* trigger, float duration = 0.3f, float comboResetTime = 0.5f) {
    DamageObject d;
    d.animTrigger = trigger;
    d.damage = 1;
    d.duration = duration;
    d.comboResetTime = comboResetTime;
    d.CollSize = 1;
    d.collDistance = 0.8f;
    d.collHeight = 1;
    return d;
}

struct PlayerCombatFixture : testing::Test {
    sb::World world;
    sb::SceneObject* player = nullptr;
    PlayerCombat* pc = nullptr;
    UnitState* state = nullptr;
    sb::PhysicsBody* rb = nullptr;
    HealthSystem* health = nullptr;
    sb::Animator* anim = nullptr;
    std::vector<std::string> comboTexts;  // as OnComboHit told them

    PlayerCombatFixture() {
        world.time().fixedDeltaTime = kCombatStep;
        sb::Random::seed(16);
    }

    void SetUp() override {
        addBox("Floor", "Environment", {0, -0.5f, 0}, {60, 1, 10});
        PlayerCombat::OnComboHit(world).subscribe([this](const std::string& s) { comboTexts.push_back(s); }, this);
    }

    sb::SceneObject* addBox(const char* name, const char* layer, sb::Vec3 at, sb::Vec3 size) {
        sb::SceneObject* o = world.create(name);
        o->setLayer(layer);
        o->setPosition(at);
        o->add<sb::BoxCollider>()->size = size;
        return o;
    }

    // Stands on the floor at x, tall enough to be in a jump kick's box all the way up.
    TakesHits* addTarget(float x, const char* layer = "Enemy") {
        sb::World::BuildScope build(world);
        return addBox("Target", layer, {x, 1.5f, 0}, {0.4f, 3, 0.4f})->add<TakesHits>();
    }

    // Built whole, then a few frames to wake and settle on the floor: by default past the
    // level's first hit threshold too.
    void makePlayer(int hp = 100, const std::function<void(PlayerCombat&)>& tune = {}, float settle = 0.3f) {
        {
            sb::World::BuildScope build(world);
            player = world.create("Player");
            player->setTag("Player");
            player->setLayer("Player");
            state = player->add<UnitState>();
            health = player->add<HealthSystem>();
            health->MaxHp = health->CurrentHp = hp;
            player->add<PlayerMovement>()->CollisionLayer = sb::Layers::mask({"Environment"});
            pc = player->add<PlayerCombat>();
            pc->PunchCombo = {playerAttack("Punch1"), playerAttack("Punch2"), playerAttack("Punch3")};
            pc->KickCombo = {playerAttack("Kick1"), playerAttack("Kick2")};
            pc->JumpKickData = playerAttack("JumpKick");
            pc->GroundPunchData = playerAttack("GroundPunch");
            pc->GroundKickData = playerAttack("GroundKick");
            pc->RunningPunch = playerAttack("RunningPunch");
            pc->RunningKick = playerAttack("RunningKick");
            if (tune) tune(*pc);
            rb = player->add<sb::PhysicsBody>();
            rb->setFreezeRotation(true, true, true);
            player->add<sb::CapsuleCollider>()->center = {0, 1, 0};
            sb::SceneObject* model = world.create("Model", player);
            anim = model->add<sb::Animator>();
            std::string error;
            auto c = sb::parseController(kController, "player.controller.json", error);
            EXPECT_NE(c, nullptr) << error;
            anim->controller = sb::AssetRef<sb::AnimatorController>(c);
            model->add<UnitAnimator>();
        }
        seconds(settle);
    }

    void steps(int n) { world.runFrames(n, kCombatStep); }
    void seconds(float s) { steps(int(s / kCombatStep + 0.5f)); }

    void press(const char* action, BUTTONSTATE s = BUTTONSTATE::PRESS) { InputManager::onInputEvent(world).raise(action, s); }
    // A tap of the stick: the facing changes, the player does not walk.
    void face(DIRECTION d) {
        InputManager::onDirectionInputEvent(world).raise({-float(dirValue(d)), 0}, false);
        InputManager::onDirectionInputEvent(world).raise({0, 0}, false);
    }
    UNITSTATE current() const { return state->currentState; }

    // Whether the trigger was fired since the last look; looking clears it.
    bool fired(const char* trigger) {
        const bool set = anim->getBool(trigger);
        if (set) anim->resetTrigger(trigger);
        return set;
    }
    // The first of these triggers that was fired since the last look, or "".
    std::string firedOf(std::initializer_list<const char*> triggers) {
        std::string out;
        for (const char* t : triggers)
            if (fired(t) && out.empty()) out = t;
        return out;
    }

    static constexpr const char* kController = R"({
      "parameters": {"MovementSpeed": 0.0, "isGrounded": false, "Falling": false, "JumpInProgress": false,
                     "Defend": false, "Run": false, "Death": false, "JumpKickActive": false, "JumpUp": "trigger",
                     "Punch1": "trigger", "Punch2": "trigger", "Punch3": "trigger", "Kick1": "trigger",
                     "Kick2": "trigger", "JumpKick": "trigger", "GroundPunch": "trigger", "GroundKick": "trigger",
                     "RunningPunch": "trigger", "RunningKick": "trigger", "Hit1": "trigger", "Hit2": "trigger",
                     "KnockDown_Up": "trigger", "KnockDown_Down": "trigger", "KnockDown_End": "trigger",
                     "StandUp": "trigger", "Pickup": "trigger", "Swing": "trigger"},
      "states": [{"name": "Idle"}]})";
};

}  // namespace sbtest
