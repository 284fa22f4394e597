/*
 * Checks when routines, written as coroutines on a component, resume and when their frames are
 * destroyed. A Host records each step as a string and counts the frames still alive, so the tests
 * can see both progress and cleanup. Time moves through explicit frames of 0.02 s, which makes
 * each resume point predictable. A routine runs to its first wait inside startRoutine, so some
 * steps are recorded before a frame has passed.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "support/trace.h"

using namespace sb;

namespace {

struct Host : Component {
    std::vector<std::string> steps;
    int alive = 0;  // frames of routines that have not been cleaned up
    template <class Visit> void fields(Visit&) {}

    // Lives as a local in a routine's frame: it counts up when the body begins and down when the
    // frame ends, whether by running out or by being stopped. It writes through a pointer into the
    // Host, so the frame has to be destroyed before the Host is.
    struct Guard {
        int* count;
        explicit Guard(int* c) : count(c) { ++*count; }
        ~Guard() { --*count; }
    };

    Routine waits() {
        Guard g(&alive);
        steps.push_back("begin");
        co_await nextFrame();
        steps.push_back("frame");
        co_await nextFixedStep();
        steps.push_back("fixed");
        co_await endOfFrame();
        steps.push_back("end of frame");
        co_await seconds(0.1f);
        steps.push_back("0.1 s");
        co_await realSeconds(0.1f);
        steps.push_back("0.1 real s");
    }

    // The tag is taken by value so that the coroutine frame owns a copy. A reference to the
    // caller's temporary would dangle after the first wait.
    Routine forever(std::string tag) {
        Guard g(&alive);
        while (true) {
            steps.push_back(tag);
            co_await nextFrame();
        }
    }

    // Yields twice so that the test can tell the last value from the first.
    Routine produce() {
        co_yield 7;
        co_yield 42;
    }
    Routine consume() {
        // The value arrives as std::any; any_cast throws if it holds something other than an int.
        std::any v = co_await produce();
        steps.push_back("got " + std::to_string(std::any_cast<int>(v)));
    }

    // Waits once before throwing, so the exception comes up during a later frame and not inside
    // startRoutine.
    Routine fails() {
        co_await nextFrame();
        throw std::runtime_error("boom");
    }
};

TEST(Routines, EachWaitKindResumesInItsPhase) {
    World world;
    auto* h = world.create("h")->add<Host>();
    h->startRoutine(h->waits());
    EXPECT_EQ(h->steps, std::vector<std::string>{"begin"}) << "runs to its first wait at once";
    world.frame(0.02f);
    EXPECT_EQ(h->steps.back(), "frame");
    world.frame(0.02f);  // fixed step first, then the end of the same frame
    EXPECT_EQ(h->steps.size(), 4u);
    EXPECT_EQ(h->steps[2], "fixed");
    EXPECT_EQ(h->steps[3], "end of frame");
    // The 0.1 s wait began at the end of the second frame. Four frames make 0.08 s, and the fifth
    // completes it.
    world.runFrames(4, 0.02f);
    EXPECT_EQ(h->steps.size(), 4u) << "0.08 s is not yet 0.1 s";
    world.runFrames(1, 0.02f);
    EXPECT_EQ(h->steps.back(), "0.1 s");
    // With game time frozen, five frames still add 5 x 0.02 = 0.1 s of real time, which is just
    // what realSeconds waits for.
    world.time().timeScale = 0;  // real time goes on
    world.runFrames(5, 0.02f);
    EXPECT_EQ(h->steps.back(), "0.1 real s");
    // The routine ran out by itself, so its Guard is gone and the world no longer lists it.
    EXPECT_EQ(h->alive, 0);
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST(Routines, GameTimeWaitsAndFixedStepsFreezeAtTimeScaleZero) {
    World world;
    auto* h = world.create("h")->add<Host>();
    world.time().timeScale = 0;
    struct Local {
        // A static function, so what it needs comes in as parameters, which the coroutine frame
        // keeps across waits.
        static Routine fixedThenSeconds(Host* host) {
            co_await nextFixedStep();
            host->steps.push_back("fixed");
            co_await seconds(0.05f);
            host->steps.push_back("seconds");
        }
    };
    h->startRoutine(Local::fixedThenSeconds(h));
    // A full second of real frames passes, yet no fixed step runs and the routine stays at its
    // first wait.
    world.runFrames(50, 0.02f);
    EXPECT_TRUE(h->steps.empty());
    world.time().timeScale = 1;
    world.runFrames(1, 0.02f);
    EXPECT_EQ(h->steps, std::vector<std::string>{"fixed"});
    // The wait of 0.05 s began in the previous frame, and three frames give 0.06 s.
    world.runFrames(3, 0.02f);
    EXPECT_EQ(h->steps.back(), "seconds");
}

TEST(Routines, StopByNameStopAllAndDeactivationDestroyLocals) {
    World world;
    auto* h = world.create("h")->add<Host>();
    h->startRoutine(h->forever("a"), "A");
    h->startRoutine(h->forever("b"), "B");
    EXPECT_TRUE(h->isRoutineRunning("A"));
    EXPECT_EQ(h->alive, 2);
    h->stopRoutine("A");
    EXPECT_FALSE(h->isRoutineRunning("A"));
    EXPECT_EQ(h->alive, 1) << "a stopped routine's locals are destroyed";
    world.frame(0.02f);
    // Both routines recorded once when they started. "A" was stopped before the frame, so the
    // third entry comes from "B".
    EXPECT_EQ(h->steps, (std::vector<std::string>{"a", "b", "b"}));

    h->object().setActive(false);
    EXPECT_EQ(h->alive, 0) << "deactivating the object stops its routines";
    // Activating the object again does not bring the old routines back, so a new one is started to
    // test stopAllRoutines.
    h->object().setActive(true);
    h->startRoutine(h->forever("c"), "C");
    h->stopAllRoutines();
    EXPECT_EQ(h->alive, 0);

    LogCapture log;
    h->object().setActive(false);
    // On an inactive object the start is refused: the handle that comes back is not running, and
    // an error is logged.
    EXPECT_FALSE(h->startRoutine(h->forever("d")).running());
    EXPECT_TRUE(log.containsError("cannot start"));
}

TEST(Routines, DestroyingTheComponentStopsItsRoutines) {
    World world;
    auto* h = world.create("h")->add<Host>();
    int* alive = &h->alive;
    int before = *alive;
    h->startRoutine(h->forever("x"));
    EXPECT_EQ(*alive, before + 1);
    RoutineHandle handle = h->startRoutine(h->forever("y"));
    world.destroy(&h->object());
    world.frame(0.02f);
    // After the destroy, the handle and the world are asked instead of h or alive, since both of
    // those point into the destroyed component.
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST(Routines, AwaitingARoutineYieldsTheLastValueItProduced) {
    World world;
    auto* h = world.create("h")->add<Host>();
    h->startRoutine(h->consume());
    world.runFrames(3, 0.02f);
    // 42 and not 7: the awaiting routine is not resumed by the first yield but gets the value that
    // stood when produce ended.
    EXPECT_EQ(h->steps, std::vector<std::string>{"got 42"});
}

TEST(Routines, AwaitingAHandleEndsWhenThatRoutineIsStopped) {
    World world;
    auto* h = world.create("h")->add<Host>();
    // This routine loops without end, so the one waiting for it can be released by the stop alone.
    RoutineHandle target = h->startRoutine(h->forever("t"), "T");
    struct Local {
        static Routine waitFor(Host* host, RoutineHandle t) {
            co_await t;
            host->steps.push_back("released");
        }
    };
    h->startRoutine(Local::waitFor(h, target));
    world.runFrames(2, 0.02f);
    h->stopRoutine("T");
    world.runFrames(1, 0.02f);
    EXPECT_EQ(h->steps.back(), "released");
}

TEST(Routines, AnExceptionIsLoggedAndEndsOnlyThatRoutine) {
    LogCapture log;
    World world;
    auto* h = world.create("h")->add<Host>();
    h->startRoutine(h->fails(), "Fails");
    // Started after the failing routine, to show that an exception there does not keep its
    // neighbours from running on.
    h->startRoutine(h->forever("ok"), "Ok");
    world.runFrames(3, 0.02f);
    EXPECT_TRUE(log.containsError("routine \"Fails\""));
    EXPECT_TRUE(log.containsError("boom"));
    EXPECT_FALSE(h->isRoutineRunning("Fails"));
    EXPECT_TRUE(h->isRoutineRunning("Ok"));
}

TEST(Routines, ConditionWaitsAreCheckedEachFrame) {
    World world;
    auto* h = world.create("h")->add<Host>();
    bool open = false;
    struct Local {
        static Routine gate(Host* host, bool* flag) {
            // The condition reads the flag through a pointer each time it is checked, so it sees
            // the change the test makes later.
            co_await until([flag] { return *flag; });
            host->steps.push_back("open");
        }
    };
    h->startRoutine(Local::gate(h, &open));
    world.runFrames(5, 0.02f);
    EXPECT_TRUE(h->steps.empty());
    open = true;
    world.frame(0.02f);
    EXPECT_EQ(h->steps, std::vector<std::string>{"open"});
}

TEST(Routines, StoppingItselfFromInsideEndsAtTheNextWait) {
    World world;
    auto* h = world.create("h")->add<Host>();
    struct Local {
        static Routine selfStop(Host* host) {
            host->steps.push_back("before");
            host->stopAllRoutines();
            host->steps.push_back("after");  // runs on to the next wait, as stopped routines do
            co_await nextFrame();
            host->steps.push_back("never");
        }
    };
    // All steps up to the first wait run inside this call, so the routine asks to be stopped
    // before startRoutine has returned. Its frame cannot be destroyed at that moment, because it
    // is still executing.
    h->startRoutine(Local::selfStop(h));
    world.runFrames(3, 0.02f);
    EXPECT_EQ(h->steps, (std::vector<std::string>{"before", "after"}));
    // The stopped routine must also leave the world's list, not merely stay suspended.
    EXPECT_EQ(world.routines().count(), 0u);
}

}  // namespace
