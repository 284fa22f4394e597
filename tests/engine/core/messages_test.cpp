/*
 * Checks how named messages reach component handlers, sent at once with send or later with invoke.
 * Handlers are tied to names by static registrations that run before the tests, and a Listener
 * writes each call it gets into a list of strings. The tests send to an object or let game time
 * pass frame by frame, then compare that list, so both the choice of handler and the order of
 * calls show up in it. Refused messages are checked through the captured log.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/trace.h"

using namespace sb;

namespace {

// Each handler appends one line to got, so its contents give the calls and their order. damage
// cuts its amount to an int, so 3.0f is recorded as "damage 3", and pick accepts null and records
// "pick none".
struct Listener : Component {
    std::vector<std::string> got;
    template <class Visit> void fields(Visit&) {}
    void ready() { got.push_back("ready"); }
    void damage(float amount) { got.push_back("damage " + std::to_string(int(amount))); }
    void say(const std::string& text) { got.push_back("say " + text); }
    void pick(SceneObject* o) { got.push_back(std::string("pick ") + (o ? o->name() : "none")); }
};
// The variable exists for its initializer: the registration has to run during static setup, before
// a test adds a Listener or sends one of these names.
[[maybe_unused]] static const auto listenerType = registerComponent<Listener>("TestListener")
                                                      .answers("Ready", &Listener::ready)
                                                      .answers("Damage", &Listener::damage)
                                                      .answers("Say", &Listener::say)
                                                      .answers("Pick", &Listener::pick);

// Answers no message, so it can stand between two Listeners or be an object's sole component.
struct Deaf : Component {
    template <class Visit> void fields(Visit&) {}
};

TEST(Messages, RunEveryAnsweringComponentInOrderWithConvertedArguments) {
    World world;
    SceneObject* o = world.create("o");
    auto* first = o->add<Listener>();
    o->add<Deaf>();
    auto* second = o->add<Listener>();
    SceneObject* item = world.create("item");

    EXPECT_TRUE(o->send("Ready"));
    EXPECT_TRUE(o->send("Damage", 3));  // an int goes to a float handler
    EXPECT_TRUE(o->send("Say", "hi"));
    EXPECT_TRUE(o->send("Pick", item));
    // Both Listeners must hold the same four lines, which shows that the Deaf between them does
    // not end the delivery.
    std::vector<std::string> expected{"ready", "damage 3", "say hi", "pick item"};
    EXPECT_EQ(first->got, expected);
    EXPECT_EQ(second->got, expected);
}

TEST(Messages, UnansweredIsIgnoredUnlessAReceiverIsRequired) {
    LogCapture log;
    World world;
    SceneObject* o = world.create("lonely");
    o->add<Deaf>();
    EXPECT_FALSE(o->send("Death"));
    EXPECT_TRUE(log.errors().empty());
    // The empty braces fill the argument's place so that the receiver rule can be given. The
    // result is still false; what changes is that an error is logged.
    EXPECT_FALSE(o->send("Death", {}, Receiver::Required));
    EXPECT_TRUE(log.containsError("\"Death\" has no receiver on 'lonely'"));
}

TEST(Messages, WrongArgumentKindIsAnErrorNotACall) {
    LogCapture log;
    World world;
    auto* l = world.create("o")->add<Listener>();
    l->object().send("Damage", "lots");
    EXPECT_TRUE(l->got.empty());
    EXPECT_TRUE(log.containsError("cannot take a text"));
}

struct QuitsOnReady : Component {
    template <class Visit> void fields(Visit&) {}
    // Removes the component while the send that called it is still going through the object's
    // components.
    void ready() { world().destroyImmediate(this); }
};
[[maybe_unused]] static const auto quitsType =
    registerComponent<QuitsOnReady>("TestQuitsOnReady").answers("Ready", &QuitsOnReady::ready);

TEST(Messages, AHandlerRemovingItsOwnComponentAtOnceSkipsNoOtherReceiver) {
    World world;
    SceneObject* o = world.create("o");
    o->add<QuitsOnReady>();
    auto* after = o->add<Listener>();
    EXPECT_TRUE(o->send("Ready"));
    // The Listener sits right behind the removed component. If the walk moved on by index after
    // the list had shrunk, this is the one it would step over.
    EXPECT_EQ(after->got, std::vector<std::string>{"ready"});
    EXPECT_EQ(o->components().size(), 1u);
}

TEST(Messages, InactiveObjectsReceiveNothing) {
    World world;
    auto* l = world.create("o")->add<Listener>();
    l->object().setActive(false);
    EXPECT_FALSE(l->object().send("Ready"));
    EXPECT_TRUE(l->got.empty());
}

TEST(DelayedCalls, FireOnGameTimeInDueOrderAndCanBeCancelled) {
    World world;
    auto* l = world.create("o")->add<Listener>();
    l->invoke("Say", 0.3f, "late");
    l->invoke("Say", 0.1f, "early");
    l->invoke("Ready", 0.2f);
    // The call due at 0.2 s is still pending here and can be asked for by its message name.
    EXPECT_TRUE(l->isInvoking("Ready"));
    // 0.12 s lies past the call due at 0.1 s and before those at 0.2 s and 0.3 s, so exactly one
    // has fired.
    world.runFrames(6, 0.02f);  // 0.12 s
    EXPECT_EQ(l->got, std::vector<std::string>{"say early"});
    l->cancelInvoke("Ready");
    EXPECT_FALSE(l->isInvoking("Ready"));
    world.runFrames(10, 0.02f);  // 0.32 s
    EXPECT_EQ(l->got, (std::vector<std::string>{"say early", "say late"}));
    EXPECT_FALSE(l->isInvoking());

    // Two pending calls share one name. The 20 frames below cover 0.4 s, enough for both to fall
    // due, so a size still at 2 shows that cancelInvokes dropped both.
    l->invoke("Ready", 0.1f);
    l->invoke("Ready", 0.2f);
    l->cancelInvokes();
    world.runFrames(20, 0.02f);
    EXPECT_EQ(l->got.size(), 2u);
}

TEST(DelayedCalls, DueInOneFrameTheyFireInDueOrderNotInTheOrderScheduled) {
    World world;
    auto* l = world.create("o")->add<Listener>();
    l->invoke("Say", 0.05f, "third");
    l->invoke("Say", 0.03f, "first");
    l->invoke("Say", 0.03f, "second");  // a tie keeps the order scheduled
    // One step of 0.1 s passes all three due times, so their order cannot come from separate
    // frames.
    world.frame(0.1f);
    EXPECT_EQ(l->got, (std::vector<std::string>{"say first", "say second", "say third"}));
}

TEST(DelayedCalls, FollowTheTimeScaleAndDieWithTheirComponent) {
    World world;
    auto* l = world.create("o")->add<Listener>();
    world.time().timeScale = 0;
    l->invoke("Ready", 0.1f);
    world.runFrames(30, 0.02f);
    EXPECT_TRUE(l->got.empty()) << "frozen time: nothing is due";
    // At half speed each 0.02 s frame adds 0.01 s of game time: nine frames give 0.09 s, short of
    // the 0.1 s delay, and two more give 0.11 s.
    world.time().timeScale = 0.5f;
    world.runFrames(9, 0.02f);  // 0.09 s of game time
    EXPECT_TRUE(l->got.empty());
    world.runFrames(2, 0.02f);
    EXPECT_EQ(l->got.size(), 1u);

    // Still at half speed, this would be due after about five frames, well inside the 20 run after
    // the destroy.
    l->invoke("Ready", 0.05f);
    world.destroy(&l->object());
    world.runFrames(20, 0.02f);  // must not touch the destroyed component
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST(DelayedCalls, UnknownNameIsRefused) {
    LogCapture log;
    World world;
    auto* l = world.create("o")->add<Listener>();
    l->invoke("Nope", 0.1f);
    EXPECT_FALSE(l->isInvoking());
    EXPECT_TRUE(log.containsError("does not answer \"Nope\""));
}

}  // namespace
