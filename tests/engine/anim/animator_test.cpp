/*
 * Tests the animator by stepping a small world and reading back what it did. Each test parses a
 * controller from JSON, hands it to an animator on a Unit/Model/Body/ArmR tree, sets parameters
 * and runs frames of a chosen length. Results are read from the state name, the normalized time,
 * the arm's local position, the model's root motion and two call logs. One log belongs to a
 * component beside the animator that answers animation events; the other is static, filled by
 * state behaviours, and has to be cleared before each test. The helper types register themselves
 * by name before the tests run, because the JSON refers to them by those names.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/core/asset_loaders.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace sb {
namespace {

// Answers the operations animation events call, and writes down each call.
struct EventLog : Component {
    // Holds the calls in the order they arrived, with the argument joined on, so one comparison
    // checks order, count and arguments.
    std::vector<std::string> calls;
    void ready() { calls.push_back("Ready"); }
    void check4Hit() { calls.push_back("Check4Hit"); }
    void playSfx(std::string name) { calls.push_back("PlaySFX " + name); }
    void camShake(float intensity) { calls.push_back(concat("CamShake ", intensity)); }
    void mark(std::string tag) {
        calls.push_back(tag);
        // Destroys the whole unit from inside an event call, this component included, so no member
        // may be touched after this line.
        if (tag == "vanish") world().destroyImmediate(object().root());
    }
    template <class Visit> void fields(Visit&) {}
};
// The names on the left are the ones a clip's "call" uses. The variable exists for its
// initializer, which does the registration at program start.
[[maybe_unused]] const auto eventLogType = registerComponent<EventLog>("AnimTestEventLog")
                                               .answers("Ready", &EventLog::ready)
                                               .answers("Check4Hit", &EventLog::check4Hit)
                                               .answers("PlaySFX", &EventLog::playSfx)
                                               .answers("CamShake", &EventLog::camShake)
                                               .answers("Mark", &EventLog::mark);

// Records state exits and entries, as game behaviours attached to states do.
struct ExitRecorder : StateBehaviour {
    // Set from the controller's JSON and added to each log entry, which shows that a behaviour's
    // fields are read per state.
    std::string note;
    // Static because the tests hold no pointer to the behaviours a controller creates. It outlives
    // each test, so SetUp has to empty it.
    static inline std::vector<std::string> log;
    void onStateEnter(Animator&, const AnimatorState& s) override { log.push_back("enter " + s.name + note); }
    void onStateExit(Animator& a, const AnimatorState& s) override {
        log.push_back("exit " + s.name + note);
        // Goes to the animator's own object, where EventLog writes it down. This proves that a
        // behaviour can reach the model's components while a state is being left.
        a.object().send("Mark", "exit seen by the model");
    }
    template <class Visit> void fields(Visit& v) { v("note", note); }
};
[[maybe_unused]] const bool exitRecorderType = registerStateBehaviour<ExitRecorder>("AnimTestExitRecorder");

// The unit logic's late update: moves the model's root motion onto the unit's root.
struct RootMover : Component {
    Ref<SceneObject> model;
    void lateUpdate() override {
        SceneObject* m = model.get();
        // The model may be gone, and a zero offset needs no move.
        if (!m || m->localPosition() == Vec3{}) return;
        // The offset has to reach the root before it is cleared, or that frame's motion would be
        // lost.
        object().translate(m->localPosition());
        m->setLocalPosition({});
    }
    template <class Visit> void fields(Visit& v) { v("model", model); }
};
[[maybe_unused]] const auto rootMoverType = registerComponent<RootMover>("AnimTestRootMover");

class AnimAnimator : public testing::Test {
protected:
    // Clip tracks name nodes relative to the model, so the arm is "Body/ArmR" to a clip. The event
    // log sits on the same object as the animator, which is where clip events look for an answer.
    void SetUp() override {
        ExitRecorder::log.clear();
        root = world.create("Unit");
        model = world.create("Model", root);
        SceneObject* body = world.create("Body", model);
        arm = world.create("ArmR", body);
        log = model->add<EventLog>();
        animator = model->add<Animator>();
    }

    // A failed parse ends just this helper and leaves the old controller in place. Giving the
    // animator a new controller also starts it afresh in the first state, which the tests that
    // call this in a loop rely on.
    void use(const std::string& json) {
        std::string error;
        auto c = parseController(json, "test.controller.json", error);
        ASSERT_NE(c, nullptr) << error;
        animator->controller = AssetRef<AnimatorController>(c);
    }

    void frames(int n, float dt = 1.0f / 60.0f) { world.runFrames(n, dt); }

    World world;
    SceneObject* root = nullptr;
    SceneObject* model = nullptr;
    SceneObject* arm = nullptr;
    EventLog* log = nullptr;
    Animator* animator = nullptr;
};

// A clip holding the arm at x = value, for telling poses apart.
std::string armAt(float x, const char* extra = "") {
    // A single key holds its value for the whole clip. The extra text is placed after the tracks,
    // so it must bring its own leading comma.
    return concat(R"({"length": 1, "loop": true, "tracks": {"Body/ArmR": {"position": [[0, )", x,
                  R"(, 0, 0]]}})", extra, "}");
}

TEST_F(AnimAnimator, EachConditionKindGatesItsTransition) {
    struct Case {
        const char* condition;
        void (*set)(Animator&);
        bool taken;
    };
    // Both comparisons are strict: at exactly 0.5 neither "Speed > 0.5" nor "Speed < 0.5" holds.
    // The last case sets nothing, to show that a trigger starts unset.
    const Case cases[] = {
        {"Speed > 0.5", [](Animator& a) { a.setFloat("Speed", 0.6f); }, true},
        {"Speed > 0.5", [](Animator& a) { a.setFloat("Speed", 0.5f); }, false},
        {"Speed < 0.5", [](Animator& a) { a.setFloat("Speed", 0.4f); }, true},
        {"Speed < 0.5", [](Animator& a) { a.setFloat("Speed", 0.5f); }, false},
        {"isGrounded", [](Animator& a) { a.setBool("isGrounded", true); }, true},
        {"isGrounded", [](Animator& a) { a.setBool("isGrounded", false); }, false},
        {"!isGrounded", [](Animator& a) { a.setBool("isGrounded", false); }, true},
        {"!isGrounded", [](Animator& a) { a.setBool("isGrounded", true); }, false},
        {"Jump", [](Animator& a) { a.setTrigger("Jump"); }, true},
        {"Jump", [](Animator&) {}, false},
    };
    for (const auto& c : cases) {
        // A fresh controller per case puts the parameters back to their defaults, so no case sees
        // a value set by the one before.
        use(concat(R"({"parameters": {"Speed": 0.5, "isGrounded": false, "Jump": "trigger"},
                       "states": [{"name": "A"}, {"name": "B"}],
                       "transitions": [{"from": "A", "to": "B", "when": [")", c.condition, R"("]}]})"));
        ASSERT_EQ(animator->currentStateName(), "A");
        c.set(*animator);
        frames(1);
        EXPECT_EQ(animator->currentStateName(), c.taken ? "B" : "A") << c.condition;
    }
}

TEST_F(AnimAnimator, TriggerStaysSetUntilATransitionUsesIt) {
    use(R"({"parameters": {"Ready": false, "Punch": "trigger"},
            "states": [{"name": "Busy"}, {"name": "Idle"}, {"name": "Punch"}],
            "transitions": [{"from": "Busy", "to": "Idle", "when": "Ready"},
                            {"from": "Idle", "to": "Punch", "when": "Punch"},
                            {"from": "Punch", "to": "Idle", "when": "!Ready"}]})");
    animator->setTrigger("Punch");
    frames(10);  // nothing in Busy uses it
    EXPECT_EQ(animator->currentStateName(), "Busy");
    // getBool also reads triggers, which is how the tests see whether one is still waiting.
    EXPECT_TRUE(animator->getBool("Punch"));

    animator->setBool("Ready", true);
    // One transition is taken per frame. Ready leads from Busy to Idle here, and the waiting Punch
    // trigger is used on the frame after.
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Punch");
    EXPECT_FALSE(animator->getBool("Punch"));  // used up

    animator->setBool("Ready", false);
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // Ready is set again so that Punch, if it were entered, would hold and be seen.
    animator->setBool("Ready", true);
    frames(5);
    EXPECT_EQ(animator->currentStateName(), "Idle");  // no second punch without a second trigger
}

TEST_F(AnimAnimator, ExitTimeWaitsForTheNormalizedTime) {
    use(R"({"states": [{"name": "Attack", "clip": {"length": 1}}, {"name": "Idle"}],
            "transitions": [{"from": "Attack", "to": "Idle", "exitTime": 0.75}]})");
    // After 0.5 s the clip is short of 0.75; the further 0.3 s brings it to 0.8, past the exit
    // time.
    world.runSeconds(0.5f);
    EXPECT_EQ(animator->currentStateName(), "Attack");
    EXPECT_NEAR(animator->normalizedTime(), 0.5, 0.02);
    world.runSeconds(0.3f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

// Transitions are tried before each step with the time the state has reached: one whose
// exit time a step reaches exactly is taken on the next step, not a step later.
TEST_F(AnimAnimator, AnExitTimeReachedExactlyIsTakenOnTheNextStep) {
    struct Case { float exitTime, dt; int reachedOnFrame; };
    // The frame lengths are powers of two, so the sums are exact: 48/64 = 0.75, 4 * 0.125 = 0.5
    // and 4 * 0.25 = 1. With 1/60 s frames, rounding could move the crossing by a frame.
    const Case cases[] = {{0.75f, 1.0f / 64, 48}, {0.5f, 0.125f, 4}, {1.0f, 0.25f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "exit time " << c.exitTime << ", frames of " << c.dt << " s");
        use(concat(R"({"states": [{"name": "Attack", "clip": {"length": 1}}, {"name": "Idle"}],
                       "transitions": [{"from": "Attack", "to": "Idle", "exitTime": )", c.exitTime, "}]}"));
        frames(c.reachedOnFrame, c.dt);
        // The step that reaches the exit time had already tried its transitions, so the state is
        // unchanged at the end of this frame.
        EXPECT_EQ(animator->currentStateName(), "Attack");
        EXPECT_EQ(animator->normalizedTime(), double(c.exitTime));
        frames(1, c.dt);
        EXPECT_EQ(animator->currentStateName(), "Idle");
    }
}

TEST_F(AnimAnimator, AnyStateTransitionsAndTransitionsToSelf) {
    for (bool toSelf : {false, true}) {
        // The "*" transition is listed first and can start from each state. With toSelf false it
        // is passed over while Hit is already playing.
        use(concat(R"({"parameters": {"Hit": "trigger", "Walk": false},
                       "states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Hit", "clip": {"length": 1}}],
                       "transitions": [{"from": "*", "to": "Hit", "when": "Hit", "toSelf": )", toSelf ? "true" : "false",
                   R"(}, {"from": "Idle", "to": "Walk", "when": "Walk"}]})"));
        animator->setBool("Walk", true);
        frames(1);
        ASSERT_EQ(animator->currentStateName(), "Walk");
        animator->setTrigger("Hit");
        frames(1);
        EXPECT_EQ(animator->currentStateName(), "Hit") << "from any state";
        // Brings the one-second clip to about its middle, so that a restart (below 0.1) and
        // playing on (above 0.5) are easy to tell apart.
        world.runSeconds(0.5f);
        animator->setTrigger("Hit");
        frames(1);
        EXPECT_EQ(animator->currentStateName(), "Hit");
        if (toSelf) {
            EXPECT_LT(animator->normalizedTime(), 0.1) << "restarted";
            EXPECT_FALSE(animator->getBool("Hit"));
        } else {
            EXPECT_GT(animator->normalizedTime(), 0.5) << "kept playing";
            EXPECT_TRUE(animator->getBool("Hit")) << "not used, so still set";
        }
    }
}

TEST_F(AnimAnimator, BlendsClipsByMovementSpeed) {
    use(concat(R"({"parameters": {"MovementSpeed": 0},
                   "states": [{"name": "Locomotion", "blend": {"by": "MovementSpeed", "clips": [
                       {"clip": )", armAt(0), R"(, "at": 0}, {"clip": )", armAt(1), R"(, "at": 2},
                       {"clip": )", armAt(3), R"(, "at": 4}]}}]})"));
    // Between two clips the pose is mixed linearly, and outside the range the end clip is held.
    // Speed 3 lies half way between the clips at 2 and 4, so x is half way between 1 and 3, which
    // is 2. Speeds -1 and 10 give 0 and 3.
    const std::pair<float, float> cases[] = {{-1, 0}, {0, 0}, {1, 0.5f}, {2, 1}, {3, 2}, {4, 3}, {10, 3}};
    for (auto [speed, x] : cases) {
        animator->setFloat("MovementSpeed", speed);
        frames(1);
        EXPECT_NEAR(arm->localPosition().x, x, 1e-4f) << "MovementSpeed " << speed;
    }
}

TEST_F(AnimAnimator, CrossFadeBlendsPosesAndStartsFromTheRestPoseForUnkeyedNodes) {
    // Has to come before the first animated frame, so that 5 is the pose the animator takes as the
    // arm's rest.
    arm->setLocalPosition({5, 0, 0});
    use(concat(R"({"parameters": {"Go": "trigger", "Back": "trigger"},
                   "states": [{"name": "A", "clip": )", armAt(1), R"(}, {"name": "B", "clip": )", armAt(3),
               R"(}, {"name": "Empty"}],
                   "transitions": [{"from": "A", "to": "B", "when": "Go", "fade": 0.5},
                                   {"from": "B", "to": "Empty", "when": "Back", "fade": 0.5}]})"));
    frames(1, 0.1f);
    EXPECT_NEAR(arm->localPosition().x, 1, 1e-4f);
    animator->setTrigger("Go");
    frames(1, 0.25f);
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_NEAR(arm->localPosition().x, 2, 1e-3f);  // half way from A to B
    frames(1, 0.25f);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_NEAR(arm->localPosition().x, 3, 1e-4f);
    animator->setTrigger("Back");
    // The state Empty keys nothing, so the arm fades towards its rest position: half way through
    // it is (3 + 5) / 2 = 4.
    frames(1, 0.25f);
    EXPECT_NEAR(arm->localPosition().x, 4, 1e-3f);  // towards the pose it had before animation
    frames(2, 0.25f);
    EXPECT_NEAR(arm->localPosition().x, 5, 1e-4f);
}

TEST_F(AnimAnimator, EventsFireOncePerPassInOrderAcrossLongFrames) {
    // The world limits how long one frame may be, so the limit is raised above the 2.5 s used
    // below.
    world.time().maximumDeltaTime = 10;
    // The events are listed out of time order on purpose; they have to fire by time, not by place
    // in the list.
    use(R"({"states": [{"name": "Loop", "clip": {"length": 1, "loop": true, "events": [
               {"time": 0.9, "call": "CamShake", "arg": 0.5},
               {"time": 0.2, "call": "Ready"},
               {"time": 0.5, "call": "PlaySFX", "arg": "Woosh"}]}}]})");
    // Two full passes give three calls each. The third pass ends exactly on 0.5, and the event
    // there counts as reached, which makes eight calls.
    frames(1, 2.5f);  // jumps over two and a half passes
    const std::vector<std::string> twoAndAHalf = {"Ready", "PlaySFX Woosh", "CamShake 0.5", "Ready", "PlaySFX Woosh",
                                                  "CamShake 0.5", "Ready", "PlaySFX Woosh"};
    EXPECT_EQ(log->calls, twoAndAHalf);

    // Small frames up to the end of the third pass add exactly the one event left.
    log->calls.clear();
    // Runs from 2.5 s to 3 s. The event at 0.5 has fired already and may not fire again, and the
    // next pass has not come to its first event.
    world.runSeconds(0.5f);
    EXPECT_EQ(log->calls, std::vector<std::string>{"CamShake 0.5"});
}

TEST_F(AnimAnimator, EventsAtTheStartAndEndOfAClipThatDoesNotLoop) {
    // Covers both edges of the clip: an event at time 0 has to fire on entering, and one at the
    // full length has to fire although the clip does not go round again.
    use(R"({"parameters": {"Again": "trigger"},
            "states": [{"name": "Once", "clip": {"length": 0.5, "events": [
               {"time": 0.5, "call": "Mark", "arg": "end"}, {"time": 0, "call": "Mark", "arg": "start"}]}}],
            "transitions": [{"from": "*", "to": "Once", "when": "Again", "toSelf": true}]})");
    // Runs well past the 0.5 s clip, so a repeated end event would show up.
    world.runSeconds(2);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"start", "end"}));
    // Entering the state again through its own transition starts a new pass, in which both events
    // fire once more.
    animator->setTrigger("Again");
    world.runSeconds(1);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"start", "end", "start", "end"}));
}

// Frame lengths that sum exactly, so a step ends right on the event.
TEST_F(AnimAnimator, AnEventOnAStepBoundaryOfAClipThatDoesNotLoopFiresOnceOnTheStepReachingIt) {
    struct Case { float at, dt; int frame; };
    // The frame is the event's time divided by the step: 0.25 / (1/64) = 16, 0.5 / 0.125 = 4 and 1
    // / 0.25 = 4. The last case puts the event at the very end of the clip.
    const Case cases[] = {{0.25f, 1.0f / 64, 16}, {0.5f, 0.125f, 4}, {1.0f, 0.25f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "event at " << c.at << " s, frames of " << c.dt << " s");
        // Each case gets its own world, so its log and its clock start from nothing.
        World w;
        auto* events = w.create("Model")->add<EventLog>();
        auto* a = events->object().add<Animator>();
        std::string error;
        auto controller = parseController(concat(R"({"states": [{"name": "Once", "clip": {"length": 1, "events": [
            {"time": )", c.at, R"(, "call": "Ready"}]}}]})"), "test.controller.json", error);
        ASSERT_NE(controller, nullptr) << error;
        a->controller = AssetRef<AnimatorController>(controller);
        int firstHeard = 0;
        // Eight frames more than needed, so that a second firing on the following step would be
        // caught.
        for (int frame = 1; frame <= c.frame + 8; ++frame) {
            w.frame(c.dt);
            // Frames count from 1, so 0 can stand for not heard yet.
            if (!firstHeard && !events->calls.empty()) firstHeard = frame;
        }
        EXPECT_EQ(firstHeard, c.frame);
        EXPECT_EQ(events->calls, std::vector<std::string>{"Ready"});
    }
}

TEST_F(AnimAnimator, AnEventThatDestroysTheUnitEndsTheStep) {
    // One step of 0.3 s covers both events. The first destroys the unit, so the second must not be
    // sent to components that no longer exist.
    use(R"({"states": [{"name": "A", "clip": {"length": 1, "events": [
               {"time": 0.1, "call": "Mark", "arg": "vanish"}, {"time": 0.2, "call": "Ready"}]}}]})");
    // The reference turns false once the object is destroyed. The fixture's plain pointers into
    // the unit dangle from then on and may not be used, which is why the log is not read here.
    ObjectRef unit(root);
    frames(1, 0.3f);
    EXPECT_FALSE(unit);
    frames(3);  // nothing left to step, and nothing dangling
    // All objects in this world hung under the unit's root, so none remain.
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(AnimAnimator, StateBehavioursHearTheStateLeftWhenItsFadeEnds) {
    use(R"({"parameters": {"Go": "trigger", "Cut": "trigger"},
            "states": [{"name": "A", "behaviours": [{"type": "AnimTestExitRecorder", "note": "!"}]},
                       {"name": "B", "behaviours": [{"type": "AnimTestExitRecorder"}]},
                       {"name": "C", "behaviours": [{"type": "AnimTestExitRecorder"}]}],
            "transitions": [{"from": "A", "to": "B", "when": "Go", "fade": 0.2},
                            {"from": "*", "to": "C", "when": "Cut"}]})");
    // The first step enters the start state, and its behaviours are told of it like those of any
    // other.
    frames(1, 0.1f);
    EXPECT_EQ(ExitRecorder::log, std::vector<std::string>{"enter A!"});
    animator->setTrigger("Go");
    // Covers half of the 0.2 s fade: B counts as entered at once, while A is left when the next
    // frame completes the fade.
    frames(1, 0.1f);
    EXPECT_EQ(ExitRecorder::log, (std::vector<std::string>{"enter A!", "enter B"}));  // fading out, not left yet
    frames(1, 0.1f);
    EXPECT_EQ(ExitRecorder::log, (std::vector<std::string>{"enter A!", "enter B", "exit A!"}));
    EXPECT_EQ(log->calls, std::vector<std::string>{"exit seen by the model"});

    // A transition without a fade leaves the state at once.
    animator->setTrigger("Cut");
    frames(1, 0.1f);
    // Without a fade the old state's exit comes before the new one's entry, the reverse of the
    // order seen with the fade above.
    EXPECT_EQ(ExitRecorder::log, (std::vector<std::string>{"enter A!", "enter B", "exit A!", "exit B", "enter C"}));
}

TEST_F(AnimAnimator, AnInterruptedFadeLeavesBothStates) {
    use(R"({"parameters": {"Go": "trigger", "Hit": "trigger"},
            "states": [{"name": "A", "behaviours": [{"type": "AnimTestExitRecorder"}]},
                       {"name": "B", "behaviours": [{"type": "AnimTestExitRecorder"}]},
                       {"name": "Hit", "behaviours": [{"type": "AnimTestExitRecorder"}]}],
            "transitions": [{"from": "A", "to": "B", "when": "Go", "fade": 1},
                            {"from": "*", "to": "Hit", "when": "Hit", "fade": 0.1}]})");
    animator->setTrigger("Go");
    // At most 0.2 s of the one-second fade has passed, so A and B are both still active when Hit
    // arrives.
    frames(2, 0.1f);
    animator->setTrigger("Hit");
    frames(1, 0.05f);
    EXPECT_EQ(animator->currentStateName(), "Hit");
    // Both states of the broken-off fade are told of their exit before Hit is entered, even though
    // Hit has a fade of its own.
    EXPECT_EQ(ExitRecorder::log, (std::vector<std::string>{"enter A", "enter B", "exit A", "exit B", "enter Hit"}));
    // Runs past the end of Hit's 0.1 s fade, the moment at which a second exit for B would be
    // reported.
    frames(5, 0.05f);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_EQ(ExitRecorder::log.size(), 5u);  // no second exit for the states already left
}

TEST_F(AnimAnimator, CodeCanJumpOrFadeToAState) {
    use(R"({"states": [{"name": "A", "behaviours": [{"type": "AnimTestExitRecorder"}]},
                       {"name": "B", "clip": {"length": 2}, "behaviours": [{"type": "AnimTestExitRecorder"}]}]})");
    animator->play("B", 0.5f);  // before the first step this only picks where to start
    // The clip lasts 2 s, so 0.2 s adds 0.1 of its length to the start at 0.5, giving 0.6.
    frames(1, 0.2f);
    EXPECT_EQ(animator->currentStateName(), "B");
    EXPECT_NEAR(animator->normalizedTime(), 0.6, 1e-5);
    EXPECT_EQ(ExitRecorder::log, std::vector<std::string>{"enter B"});  // A never played

    // Takes effect within the call, with no frame needed: the target is already the current state
    // while the fade still has to run.
    animator->crossFade("A", 0.2f);
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_EQ(animator->currentStateName(), "A");
    // Two frames of 0.1 s complete the 0.2 s fade, and the exit from B is reported then.
    frames(2, 0.1f);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_EQ(ExitRecorder::log, (std::vector<std::string>{"enter B", "enter A", "exit B"}));
}

TEST_F(AnimAnimator, RootMotionMovesTheModelAndTheUnitLogicMovesItOntoTheRoot) {
    // A key is a time followed by x, y and z, so the clip travels 2 units along z in one second,
    // or 2/60 per frame.
    use(R"({"states": [{"name": "Step", "clip": {"length": 1, "loop": true,
            "rootMotion": [[0, 0, 0, 0], [1, 0, 0, 2]]}}]})");
    frames(30);  // half a pass
    EXPECT_EQ(model->localPosition(), Vec3{}) << "off by default";
    // The step's motion is still worked out and can be read while it is not applied to the model.
    EXPECT_NEAR(animator->lastRootMotion().z, 2.0f / 60.0f, 1e-4f);

    animator->applyRootMotion = true;
    model->setLocalRotation(Quat::euler(0, 90, 0));  // the model's forward is the unit's +x
    // Plays the second half of the pass: 1 unit forward, which the quarter turn sends along x
    // instead of z.
    frames(30);
    EXPECT_NEAR(model->localPosition().x, 1.0f, 1e-3f);
    EXPECT_NEAR(model->localPosition().z, 0.0f, 1e-3f);

    // Across the loop's end the motion keeps adding up rather than jumping back.
    auto* mover = root->add<RootMover>();
    mover->model = model;
    // The clip stands at the end of its first pass, so these 60 frames cross the seam and play one
    // more whole pass of 2 units.
    frames(60);
    // The mover's late update runs after the animator's step in the same frame, so nothing is left
    // on the model when the frame ends.
    EXPECT_EQ(model->localPosition(), Vec3{});
    EXPECT_NEAR(root->position().x, 1.0f + 2.0f, 1e-3f);  // what the model had, then one more pass
}

TEST_F(AnimAnimator, TimeScaleZeroFreezesEverything) {
    // One clip with a moving pose, root motion and an event, so that each kind of output can be
    // seen to stand still.
    use(concat(R"({"parameters": {"Go": "trigger"},
                   "states": [{"name": "A", "clip": {"length": 1, "loop": true,
                                  "tracks": {"Body/ArmR": {"position": [[0, 0, 0, 0], [1, 1, 0, 0]]}},
                                  "rootMotion": [[0, 0, 0, 0], [1, 0, 0, 1]],
                                  "events": [{"time": 0.5, "call": "Ready"}]}},
                              {"name": "B"}],
                   "transitions": [{"from": "A", "to": "B", "when": "Go"}]})"));
    animator->applyRootMotion = true;
    // Stops at a quarter of the clip, before the event at 0.5, so the log has to be empty however
    // long the freeze lasts.
    world.runSeconds(0.25f);
    const Vec3 arm0 = arm->localPosition(), model0 = model->localPosition();
    const double t0 = animator->normalizedTime();
    world.time().timeScale = 0;
    // Set while time stands still: the trigger may not be used then, but it has to wait and be
    // taken on the first frame after.
    animator->setTrigger("Go");
    world.runSeconds(2);
    EXPECT_EQ(animator->currentStateName(), "A");
    // Compared exactly, since a step of zero length may not change the value at all.
    EXPECT_EQ(animator->normalizedTime(), t0);
    EXPECT_EQ(arm->localPosition(), arm0);
    EXPECT_EQ(model->localPosition(), model0);
    EXPECT_TRUE(log->calls.empty());

    world.time().timeScale = 1;
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "B");
}

TEST_F(AnimAnimator, AHeldPoseLeavesItsNodeUnchangedUntilOtherCodeMovesIt) {
    use(R"({"states": [{"name": "Hold", "clip": {"length": 1, "loop": true, "tracks": {"Body/ArmR": {
            "position": [[0, 1, 2, 3]], "rotation": [[0, 0, 90, 0]], "scale": [[0, 2, 2, 2]]}}}}]})");
    // Counts one follower on the arm, taken back at the end of the test.
    arm->addFollowed(1);  // as a hitbox on the arm would be: its changes are listed
    // The first frames write the held pose. What the arm holds afterwards is the reference for the
    // checks below.
    frames(2);
    const Vec3 p = arm->localPosition(), s = arm->localScale();
    const Quat r = arm->localRotation();
    // Forgets the changes made by those first writes, so the next check sees just the three frames
    // that follow.
    world.clearChanged();
    frames(3);
    EXPECT_FALSE(arm->listedChanged()) << "the pose did not move it";

    struct Case {
        const char* moved;
        void (*move)(SceneObject&);
    };
    // Each case disturbs one part of the transform, and all three parts are compared afterwards.
    // This shows that the animator notices a change to position, rotation or scale alone.
    const Case cases[] = {
        {"position", [](SceneObject& o) { o.setLocalPosition({9, 9, 9}); }},
        {"rotation", [](SceneObject& o) { o.setLocalRotation(Quat::euler(10, 0, 0)); }},
        {"scale", [](SceneObject& o) { o.setLocalScale({5, 5, 5}); }},
    };
    for (const Case& c : cases) {
        c.move(*arm);
        // Clearing after the move matters: the mark checked below then has to come from the
        // animator writing the pose back, not from the move itself.
        world.clearChanged();
        frames(1);
        EXPECT_TRUE(arm->listedChanged()) << c.moved;
        EXPECT_EQ(arm->localPosition(), p) << c.moved;
        EXPECT_EQ(arm->localRotation(), r) << c.moved;
        EXPECT_EQ(arm->localScale(), s) << c.moved;
    }
    arm->addFollowed(-1);
}

TEST_F(AnimAnimator, BadNamesAtRunTimeWriteOneErrorLineEach) {
    LogCapture capture;
    use(R"({"parameters": {"Run": false},
            "states": [{"name": "A", "clip": {"length": 1, "tracks": {"Body/ArmL": {"scale": [[0, 2, 2, 2]]}},
                                              "events": [{"time": 0.1, "call": "Chek4Hit"}]}}]})");
    animator->setBool("Jump", true);
    // Repeated on purpose: the same mistake made twice may write one line, not two.
    animator->setBool("Jump", true);
    // A setter of the wrong kind leaves the parameter as it was, so Run still reads false.
    animator->setFloat("Run", 1);
    EXPECT_FALSE(animator->getBool("Run"));
    animator->play("Nope");
    // Twenty frames are a third of a second, enough to pass the misspelt event at 0.1 s.
    frames(20);
    const auto errors = capture.errors();
    // The order counts: the three bad calls come first, in the order they were made, then the
    // clip's missing node and its unanswered event.
    const std::vector<std::string> expected = {
        "Animator on 'Unit/Model': no parameter \"Jump\" in test.controller.json",
        "Animator on 'Unit/Model': \"Run\" is a bool, not a float",
        "Animator on 'Unit/Model': no state \"Nope\" in test.controller.json",
        "test.controller.json /states/0/clip: tracks[\"Body/ArmL\"]: no node \"Body/ArmL\" under 'Unit/Model'",
        "test.controller.json /states/0/clip: events[0] \"Chek4Hit\": nothing on 'Unit/Model' answers it",
    };
    EXPECT_EQ(errors, expected);
}

TEST_F(AnimAnimator, PlaysTheExampleFighter) {
    std::string error;
    // The loader is picked by the ending of the name, so the "x" does not have to exist as a file.
    const AssetLoader* loader = findAssetLoader("x.controller.json");
    ASSERT_NE(loader, nullptr);
    auto asset = (*loader)(contentDir() + "/anim/examples/boxer.controller.json", error);
    ASSERT_NE(asset, nullptr) << error;
    // A track whose node is missing writes an error line, and this test ends by expecting none, so
    // the tree gets two more nodes.
    world.create("ArmL", model->find("Body"));
    world.create("Head", model->find("Body"));
    LogCapture capture;
    // The loader hands back a general asset pointer. The cast is not checked at run time; it
    // relies on this loader having been chosen for controller files.
    animator->controller = AssetRef<AnimatorController>(std::static_pointer_cast<AnimatorController>(asset));
    animator->applyRootMotion = true;
    animator->setFloat("MovementSpeed", 3);
    world.runSeconds(1);
    animator->setFloat("MovementSpeed", 0);
    animator->setTrigger("Punch");
    // Forgets whatever the walk called, so the comparison below covers the punch alone.
    log->calls.clear();
    world.runSeconds(0.6f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"PlaySFX PunchWoosh", "Check4Hit", "CamShake 0.1", "Ready"}));
    // The step forward, less the part of it that the fade-in weighs down.
    EXPECT_GT(model->localPosition().z, 0.25f);
    // The whole step is an upper bound, because the motion is weighed by the punch's share in the
    // blend during the fade.
    EXPECT_LE(model->localPosition().z, 0.3f);
    EXPECT_EQ(animator->currentStateName(), "Locomotion");
    // The message is built when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(capture.errors().empty()) << capture.errors().front();
}

}  // namespace
}  // namespace sb
