/*
 * Exercises Event: calling order, removal by id or by owner, and changes made to the handler list
 * while it is being raised. Handlers push strings or add to a counter, and the tests compare the
 * result after several raises.
 */
#include <gtest/gtest.h>

#include "engine/core/event.h"

using namespace sb;

namespace {

TEST(Events, RaiseInSubscriptionOrderAndUnsubscribeByIdOrOwner) {
    Event<const std::string&, int> ev;
    std::vector<std::string> got;
    EXPECT_FALSE(ev.hasSubscribers());
    // Only the addresses matter, as keys for unsubscribing; the values are not read.
    int ownerA = 0, ownerB = 0;
    ev.subscribe([&](const std::string& s, int i) { got.push_back("a" + s + std::to_string(i)); }, &ownerA);
    uint64_t b = ev.subscribe([&](const std::string& s, int i) { got.push_back("b" + s + std::to_string(i)); }, &ownerB);
    ev.raise("x", 1);
    ev.unsubscribe(b);
    ev.raise("y", 2);
    ev.unsubscribe(&ownerA);
    ev.raise("z", 3);
    EXPECT_EQ(got, (std::vector<std::string>{"ax1", "bx1", "ay2"}));
    EXPECT_FALSE(ev.hasSubscribers());
}

TEST(Events, HandlersMayChangeTheListDuringARaise) {
    Event<> ev;
    std::vector<std::string> got;
    // Captured by reference because the first handler is created before the second one's id is
    // known.
    uint64_t second = 0;
    ev.subscribe([&] {
        got.push_back("first");
        ev.unsubscribe(second);                          // removed later handlers are skipped
        ev.subscribe([&] { got.push_back("added"); });  // added ones wait for the next raise
    });
    second = ev.subscribe([&] { got.push_back("second"); });
    ev.raise();
    EXPECT_EQ(got, std::vector<std::string>{"first"});
    got.clear();
    // The first handler runs again here: it unsubscribes an id that is already gone and adds
    // another handler, which waits in turn, so "added" shows up once.
    ev.raise();
    EXPECT_EQ(got, (std::vector<std::string>{"first", "added"}));
}

struct Member {
    int hits = 0;
    void onHit(int n) { hits += n; }
};

TEST(Events, MemberHandlersUnsubscribeWithTheirOwner) {
    Event<int> ev;
    Member m;
    ev.subscribe(&m, &Member::onHit);
    ev.raise(2);
    ev.unsubscribe(&m);
    ev.raise(5);
    EXPECT_EQ(m.hits, 2);
}

}  // namespace
