/*
 * Gives enemy tests a small world that advances by exact steps and keeps a record of hits and
 * deaths. The constructor sets the step length and the random seed before anything exists; SetUp
 * then adds the floor and starts recording deaths, so a derived SetUp has to call it first. After
 * that a case builds its target and enemies, advances with steps or seconds, and reads the result
 * through anim, fired, hp and the two records. The world owns the objects, and the pointers handed
 * out last only as long as those do.
 */
#pragma once
// A floor on "Environment", a target tagged "Player" that writes down the hits it takes,
// and enemies built in code as their templates build them: root with EnemyAI,
// HealthSystem, body and capsule on "Enemy", a model child with a tiny state machine
// and the UnitAnimator.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_manager.h"
#include "game/units/health_system.h"
#include "game/units/unit_animator.h"

namespace sbtest {

inline constexpr float kEnemyStep = 0.02f;  // s; one frame is one fixed step

// Writes down what reaches it.
struct HitRecorder : sb::Component, IDamagable {
    std::vector<DamageObject> hits;
    // Nothing in the recorder is set from content, so the visitor is offered no field.
    template <class Visit> void fields(Visit&) {}
    void Hit(const DamageObject& d) override { hits.push_back(d); }
};

// Makes an entry for an AttackList, with no inflictor set. For a hit handed straight to an enemy
// use blow, which takes one.
inline DamageObject attack(const char* trigger, int damage, float duration = 0.5f, float size = 1,
                           float reach = 0.8f) {
    DamageObject d;
    d.animTrigger = trigger;
    d.damage = damage;
    d.duration = duration;
    d.CollSize = size;
    d.collDistance = reach;
    d.collHeight = 1;
    return d;
}

// Parts a case can leave out. hp has no effect when health is false.
struct EnemyParts {
    bool model = true;
    bool health = true;
    int hp = 10;
};

struct EnemyFixture : testing::Test {
    sb::World world;
    // Null until makeTarget runs; a second call makes it point at the newer target.
    sb::SceneObject* targetObject = nullptr;
    HitRecorder* targetHits = nullptr;
    std::vector<sb::SceneObject*> deaths;  // as OnUnitDestroy reported them

    EnemyFixture() {
        // Must equal the frame length that steps passes on; otherwise a number of frames would no
        // longer be the same number of physics steps.
        world.time().fixedDeltaTime = kEnemyStep;
        // A fixed seed, set anew for each test, makes random draws repeat from run to run.
        sb::Random::seed(15);
    }

    void SetUp() override {
        // One unit thick and centred at -0.5, so its top is at height 0. It reaches 30 to either
        // side along x and 5 in depth.
        addBox("Floor", {0, -0.5f, 0}, {60, 1, 10});
        EnemyActions::OnUnitDestroy(world).subscribe([this](sb::SceneObject* o) { deaths.push_back(o); }, this);
    }

    sb::SceneObject* addBox(const char* name, sb::Vec3 at, sb::Vec3 size) {
        sb::SceneObject* o = world.create(name);
        // The same layer that makeEnemy puts into CollisionLayer.
        o->setLayer("Environment");
        o->setPosition(at);
        o->add<sb::BoxCollider>()->size = size;
        return o;
    }

    // A standing target with a capsule of its own and no body: placed, never pushed.
    sb::SceneObject* makeTarget(sb::Vec3 at) {
        sb::World::BuildScope build(world);
        targetObject = world.create("Target");
        targetObject->setTag("Player");
        targetObject->setLayer("Player");
        targetObject->setPosition(at);
        auto* c = targetObject->add<sb::CapsuleCollider>();
        // Half the height of 1.8, so the capsule's lowest point is at the object's own position.
        c->center = sb::Vec3{0, 0.9f, 0};
        c->radius = 0.35f;
        c->height = 1.8f;
        targetHits = targetObject->add<HitRecorder>();
        return targetObject;
    }

    EnemyAI* makeEnemy(sb::Vec3 at, EnemyParts parts = {}) {
        // The scope stays open until the function returns, so components and values are all in
        // place before it closes.
        sb::World::BuildScope build(world);
        sb::SceneObject* root = world.create("Enemy" + std::to_string(world.objectCount()));
        root->setTag("Enemy");
        root->setLayer("Enemy");
        root->setPosition(at);
        auto* ai = root->add<EnemyAI>();
        ai->enableAI = true;
        // Cases compare exact times and distances, which random variation would upset.
        ai->randomizeValues = false;
        ai->CollisionLayer = sb::Layers::mask({"Environment"});
        ai->AttackList = {attack("Punch1", 2)};
        if (parts.health) {
            auto* h = root->add<HealthSystem>();
            h->MaxHp = h->CurrentHp = parts.hp;
        }
        // Keeps the capsule upright when something pushes it.
        root->add<sb::PhysicsBody>()->setFreezeRotation(true, true, true);
        auto* c = root->add<sb::CapsuleCollider>();
        c->center = sb::Vec3{0, 0.9f, 0};
        c->radius = 0.35f;
        c->height = 1.8f;
        if (parts.model) {
            sb::SceneObject* model = world.create("Model", root);
            auto* anim = model->add<sb::Animator>();
            std::string error;
            auto controller = sb::parseController(kController, "enemy.controller.json", error);
            // An EXPECT, because googletest's fatal assertions can't be used in a function that
            // returns a value. A broken controller is reported and the enemy is still built.
            EXPECT_NE(controller, nullptr) << error;
            anim->controller = sb::AssetRef<sb::AnimatorController>(controller);
            model->add<UnitAnimator>();
        }
        return ai;
    }

    // One frame is one fixed step.
    void steps(int n) { world.runFrames(n, kEnemyStep); }
    // Rounds to the nearest step, since a float division can end just below a whole number and
    // would lose a step: 0.12 s gives 6.
    void seconds(float s) { steps(int(s / kEnemyStep + 0.5f)); }

    static sb::Animator* anim(EnemyAI* e) {
        sb::SceneObject* m = e->object().find("Model");
        return m ? m->get<sb::Animator>() : nullptr;
    }
    // Whether the trigger was fired since the last look; looking clears it.
    static bool fired(EnemyAI* e, const char* trigger) {
        // An enemy built without a model answers false, so a check that a trigger was not fired
        // says something only when there is a model.
        sb::Animator* a = anim(e);
        const bool set = a && a->getBool(trigger);
        if (set) a->resetTrigger(trigger);
        return set;
    }
    // Only for enemies built with health.
    static int hp(EnemyAI* e) { return e->object().get<HealthSystem>()->CurrentHp; }
    static DamageObject blow(int damage, sb::SceneObject* inflictor) {
        DamageObject d(damage, inflictor);
        d.collHeight = 1;
        return d;
    }

    // The single state has no transitions that could use up a trigger, so a fired one stays set
    // until fired clears it.
    static constexpr const char* kController = R"({
      "parameters": {"MovementSpeed": 0.0, "isDead": false,
                     "Idle": "trigger", "Defend": "trigger", "Hit1": "trigger", "Hit2": "trigger",
                     "KnockDown_Up": "trigger", "KnockDown_Down": "trigger", "KnockDown_End": "trigger",
                     "StandUp": "trigger", "GroundHit": "trigger", "Death": "trigger",
                     "Punch1": "trigger", "Punch2": "trigger", "Kick": "trigger"},
      "states": [{"name": "Idle"}]})";
};

}  // namespace sbtest

// Failures name the state.
inline void PrintTo(UNITSTATE s, std::ostream* os) {
    // googletest finds PrintTo through the scope of the enum, which is why this stands outside
    // sbtest. A value without a name is printed as its number.
    for (const sb::EnumEntry& e : enumNames(static_cast<UNITSTATE*>(nullptr)))
        if (e.value == int(s)) {
            *os << e.name;
            return;
        }
    *os << int(s);
}
