#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/units/player_combat.h"
#include "game/units/player_movement.h"
#include "game/units/unit_animator.h"

// The player's fighting states as the combat code drives them: parameters are set by
// hand, the way the code sets them, and the model's animation events are recorded.
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Fired {
    std::string call, arg;
    double at;  // s since the recorder's clock was reset
};

// Sits on the model next to the UnitAnimator and hears the same animation events.
struct EventRecorder : sb::Component {
    std::vector<Fired> fired;
    double since = 0;
    template <class Visit> void fields(Visit&) {}
    void note(const std::string& call, const std::string& arg) {
        fired.push_back({call, arg, world().time().time - since});
    }
    void ready() { note("Ready", ""); }
    void check4Hit() { note("Check4Hit", ""); }
    void playSfx(const std::string& name) { note("PlaySFX", name); }
    std::vector<Fired> named(const std::string& call) const {
        std::vector<Fired> out;
        for (const Fired& f : fired)
            if (f.call == call) out.push_back(f);
        return out;
    }
};
[[maybe_unused]] static const auto recorderType = sb::registerComponent<EventRecorder>("TestFightEventRecorder")
                                                      .answers("Ready", &EventRecorder::ready)
                                                      .answers("Check4Hit", &EventRecorder::check4Hit)
                                                      .answers("PlaySFX", &EventRecorder::playSfx);

struct PlayerFightStates : testing::Test {
    sb::LogCapture log;
    sb::World world;
    sb::SceneObject* player = nullptr;
    sb::Animator* animator = nullptr;
    UnitAnimator* ua = nullptr;
    PlayerCombat* combat = nullptr;
    EventRecorder* events = nullptr;

    void SetUp() override {
        world.time().fixedDeltaTime = 0.02f;
        sb::SceneObject* floor = world.create("Floor");
        floor->setLayer("Environment");
        floor->setPosition({0, -0.5f, 0});
        floor->add<sb::BoxCollider>()->size = {40, 1, 40};
        auto tmpl = sb::Resources::load<sb::ObjectTemplate>("Characters/Player1");
        ASSERT_NE(tmpl, nullptr);
        player = sb::instantiate(world, *tmpl, {0, 0, 0}, sb::Quat::identity());
        sb::SceneObject* model = player->find("Model");
        ASSERT_NE(model, nullptr);
        animator = model->get<sb::Animator>();
        ua = model->get<UnitAnimator>();
        combat = player->get<PlayerCombat>();
        ASSERT_TRUE(animator && ua && combat);
        // The logic would overwrite the hand-set parameters every frame.
        player->get<PlayerMovement>()->setEnabled(false);
        combat->setEnabled(false);
        events = model->add<EventRecorder>();
        world.runSeconds(0.2f, kFrame);
        ASSERT_EQ(animator->currentStateName(), "Locomotion");
    }

    // Fires the trigger and restarts the event clock: events come at their clip times.
    void fire(const std::string& trigger) {
        ua->SetAnimatorTrigger(trigger);
        restartClock();
    }
    void restartClock() {
        events->fired.clear();
        events->since = world.time().time;
    }
    double clock() const { return world.time().time - events->since; }
    void runUntil(double t) {
        while (clock() < t - 1e-6) world.frame(kFrame);
    }
};

// Every grounded attack record of the template: its clip swings first, lands the blow on
// the record's hitTime, and reports ready only after the record's own scheduled Ready.
TEST_F(PlayerFightStates, EachAttackRecordSwingsHitsOnItsFrameAndIsReadyJustAfterItsDuration) {
    std::vector<const DamageObject*> records;
    for (const DamageObject& d : combat->PunchCombo) records.push_back(&d);
    for (const DamageObject& d : combat->KickCombo) records.push_back(&d);
    for (const DamageObject* d : {&combat->RunningPunch, &combat->RunningKick, &combat->GroundPunchData,
                                  &combat->GroundKickData})
        records.push_back(d);
    ASSERT_EQ(records.size(), 9u);

    for (const DamageObject* d : records) {
        SCOPED_TRACE(d->animTrigger);
        fire(d->animTrigger);
        world.frame(kFrame);
        EXPECT_EQ(animator->currentStateName(), d->animTrigger);
        runUntil(d->duration + 0.4);
        EXPECT_EQ(animator->currentStateName(), "Locomotion");

        std::vector<Fired> swing = events->named("PlaySFX"), blow = events->named("Check4Hit"),
                           ready = events->named("Ready");
        ASSERT_EQ(swing.size(), 1u);
        ASSERT_EQ(blow.size(), 1u);
        ASSERT_EQ(ready.size(), 1u);
        EXPECT_TRUE(swing[0].arg == "PunchWoosh" || swing[0].arg == "KickWoosh") << swing[0].arg;
        EXPECT_LT(swing[0].at, blow[0].at);
        EXPECT_NEAR(blow[0].at, d->hitTime, kFrame + 1e-3);
        EXPECT_GT(ready[0].at, d->duration + 2 * kFrame);
        EXPECT_LT(ready[0].at, d->duration + 0.15);
    }
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

// The code chains the next blow at the record's duration: the clip it replaces must not
// report ready on top, which would end the new blow at once.
TEST_F(PlayerFightStates, AChainedBlowCutsOffTheReadyOfTheOneBefore) {
    for (const std::vector<DamageObject>* combo : {&combat->PunchCombo, &combat->KickCombo}) {
        SCOPED_TRACE(combo->front().animTrigger);
        fire(combo->front().animTrigger);
        double start = 0;
        for (size_t i = 1; i < combo->size(); ++i) {
            runUntil(start + (*combo)[i - 1].duration);
            start = clock();
            ua->SetAnimatorTrigger((*combo)[i].animTrigger);
        }
        runUntil(start + combo->back().duration + 0.4);
        std::vector<Fired> ready = events->named("Ready");
        ASSERT_EQ(ready.size(), 1u);
        EXPECT_GT(ready[0].at, start + combo->back().duration);
        EXPECT_EQ(events->named("Check4Hit").size(), combo->size());
    }
}

// A press just after a blow is over starts the next one while the clip before still
// shows its last guard frames: that clip must not report ready inside the new blow.
TEST_F(PlayerFightStates, ABlowStartedAsTheOneBeforeSettlesGetsNoReadyFromIt) {
    const DamageObject& first = combat->PunchCombo[0];
    for (float late : {0.0f, 0.03f, 0.06f, 0.09f}) {
        SCOPED_TRACE(late);
        world.runSeconds(0.5f, kFrame);
        fire(first.animTrigger);
        runUntil(first.duration + late);
        const double start = clock();
        ua->SetAnimatorTrigger(first.animTrigger);
        runUntil(start + first.duration + 0.4);
        std::vector<double> after;  // the blow before may have reported ready before the press
        for (const Fired& f : events->named("Ready"))
            if (f.at > start) after.push_back(f.at);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_GT(after[0], start + first.duration) << "a ready from the blow before";
    }
}

// What the code fires while a blow is on its way cuts in at once: the blow neither
// lands nor reports ready afterwards.
TEST_F(PlayerFightStates, AHitKnockDownOrDeathCutsOffTheBlowInProgress) {
    struct Case {
        const char* param;
        bool isBool;
        const char* state;
    };
    const Case cases[] = {{"Hit1", false, "Hit1"},
                          {"Hit2", false, "Hit2"},
                          {"KnockDown_Up", false, "KnockDownUp"},
                          {"Death", true, "Death"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        ua->SetAnimatorBool("Death", false);
        world.runSeconds(0.5f, kFrame);
        const DamageObject& finisher = combat->PunchCombo.back();
        fire(finisher.animTrigger);
        runUntil(finisher.hitTime - 0.05);
        if (c.isBool)
            ua->SetAnimatorBool(c.param, true);
        else
            ua->SetAnimatorTrigger(c.param);
        world.frame(kFrame);
        EXPECT_EQ(animator->currentStateName(), c.state);
        EXPECT_FALSE(animator->isInTransition());
        runUntil(finisher.duration + 0.5);
        EXPECT_EQ(events->named("Check4Hit").size(), 0u);
        EXPECT_EQ(events->named("Ready").size(), 0u);
    }
}

// The jump kick has no end of its own: it holds until the landing clears its bool, and
// does not end in the frame it starts, before the code has set that bool.
TEST_F(PlayerFightStates, TheJumpKickHoldsUntilTheLanding) {
    ua->SetAnimatorBool("isGrounded", false);
    ua->SetAnimatorBool("JumpInProgress", true);
    ua->SetAnimatorTrigger("JumpUp");
    world.runSeconds(0.2f, kFrame);
    ASSERT_EQ(animator->currentStateName(), "JumpUp");

    ua->SetAnimatorTrigger(combat->JumpKickData.animTrigger);
    world.frame(kFrame);
    ua->SetAnimatorBool("JumpKickActive", true);
    world.runSeconds(1.0f, kFrame);
    EXPECT_EQ(animator->currentStateName(), combat->JumpKickData.animTrigger);
    ua->SetAnimatorBool("Falling", true);
    world.runSeconds(0.5f, kFrame);
    EXPECT_EQ(animator->currentStateName(), combat->JumpKickData.animTrigger);

    // Landing clears the bools in one step; the ground test follows a step later.
    ua->SetAnimatorBool("JumpKickActive", false);
    ua->SetAnimatorBool("JumpInProgress", false);
    ua->SetAnimatorBool("Falling", false);
    world.frame(kFrame);
    EXPECT_EQ(animator->currentStateName(), combat->JumpKickData.animTrigger);
    ua->SetAnimatorBool("isGrounded", true);
    world.runSeconds(0.1f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Land");
    world.runSeconds(0.5f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Locomotion");
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

// The knock-down routine's triggers in its order, with its default timing; death sticks.
TEST_F(PlayerFightStates, AKnockDownLiesThenStandsUpAndDeathStaysDown) {
    ua->SetAnimatorTrigger("KnockDown_Up");
    world.runSeconds(0.4f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "KnockDownUp");
    ua->SetAnimatorTrigger("KnockDown_Down");
    world.runSeconds(0.4f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "KnockDownDown");
    ua->SetAnimatorTrigger("KnockDown_End");
    world.runSeconds(0.8f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Lying");
    ua->SetAnimatorTrigger("StandUp");
    world.runSeconds(0.2f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "StandUp");
    world.runSeconds(combat->KnockdownStandUpTime, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Locomotion");

    ua->SetAnimatorBool("Defend", true);
    world.runSeconds(0.3f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Defend");
    ua->SetAnimatorBool("Death", true);
    world.frame(kFrame);
    EXPECT_EQ(animator->currentStateName(), "Death");
    for (const std::string& t : {std::string("Hit1"), std::string("StandUp"), combat->PunchCombo[0].animTrigger})
        ua->SetAnimatorTrigger(t);
    ua->SetAnimatorBool("Defend", false);
    world.runSeconds(2.0f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Death");
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

}  // namespace
