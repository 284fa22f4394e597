// Edits of the touch layout keep every control whole on the screen and clear of the others.
#include <gtest/gtest.h>

#include <vector>

#include "game/frame/touch_layout.h"

namespace {

const sb::Vec2 kScreen{1280, 720};

// Both pieces reach 50 from their centres, which are 200 apart, so 100 units lie free between
// them.
TouchPieces twoButtons() { return {{"Punch", {1000, 100}, 100}, {"Kick", {1200, 100}, 100}}; }

TEST(TouchLayoutEdits, KeepEveryPieceWholeOnTheScreenAndClearOfTheOthers) {
    struct Case {
        const char* name;
        sb::Vec2 to;
        sb::Vec2 expected;
    };
    // With a half size of 50, x is held to at least 50 and y to at most 720 - 50 = 670. Next to
    // Kick the centres end 1200 - 1098 = 102 apart: the two halves plus a gap of 2.
    const std::vector<Case> cases = {
        {"a free spot", {700, 300}, {700, 300}},
        {"past the left edge", {-40, 300}, {50, 300}},
        {"past the top", {700, 900}, {700, 670}},
        // It stops a gap short of touching Kick.
        {"onto a neighbour", {1200, 100}, {1098, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TouchPieces pieces = twoButtons();
        movePiece(pieces, 0, c.to, kScreen);
        EXPECT_NEAR(pieces[0].centre.x, c.expected.x, 0.1f);
        EXPECT_NEAR(pieces[0].centre.y, c.expected.y, 0.1f);
        EXPECT_FALSE(findOverlap(pieces));
        EXPECT_TRUE(onScreen(pieces[0], kScreen));
    }
    TouchPieces pieces = twoButtons();
    // A size of 320 would need 160 + 50 = 210 between the centres, but there are 200. The refused
    // edit leaves the old size.
    EXPECT_FALSE(resizePiece(pieces, 0, 320, 50, 400, kScreen)) << "it would cover Kick";
    EXPECT_EQ(pieces[0].size, 100);
    EXPECT_TRUE(resizePiece(pieces, 0, 400, 50, 150, kScreen));
    EXPECT_EQ(pieces[0].size, 150) << "held to the largest size";
}

}  // namespace
