// The player's touch layout: edits that keep every control on the screen and apart,
// and the stored layout placed over the shipped touch controls, brought back when it
// does not fit the screen it is read on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/preferences.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"
#include "game/frame/input_manager.h"
#include "game/frame/stored_touch_layout.h"
#include "game/frame/touch_layout.h"
#include "game/frame/ui_touch_layout.h"
#include "game/ui/ui_manager.h"
#include "support/temp_folder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const sb::Vec2 kScreen{1280, 720};

// Both are 100 wide, so Punch spans x 950 to 1050 and Kick 1150 to 1250, with 100 units free
// between them.
TouchPieces twoButtons() { return {{"Punch", {1000, 100}, 100}, {"Kick", {1200, 100}, 100}}; }

TEST(TouchLayoutEdits, KeepEveryPieceWholeOnTheScreenAndClearOfTheOthers) {
    struct Case {
        const char* name;
        sb::Vec2 to;
        sb::Vec2 expected;
    };
    // y grows upwards. A piece of size 100 keeps its centre 50 from each edge, so x -40 becomes 50
    // and y 900 becomes 720 - 50 = 670. Dropped on Kick, Punch would touch it at 1200 - 100 = 1100
    // and is held 2 units further off, at 1098.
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
    // The numbers after the index are the wanted, smallest and largest size. At 320 the two would
    // need 160 + 50 = 210 between their centres, which are 200 apart; a refused resize leaves the
    // old size.
    EXPECT_FALSE(resizePiece(pieces, 0, 320, 50, 400, kScreen)) << "it would cover Kick";
    EXPECT_EQ(pieces[0].size, 100);
    // The size is held to the limit before the neighbour counts: 400 would cover Kick, but 150
    // needs only 75 + 50 = 125 of the 200 units.
    EXPECT_TRUE(resizePiece(pieces, 0, 400, 50, 150, kScreen));
    EXPECT_EQ(pieces[0].size, 150) << "held to the largest size";
}

// The shipped interface with its touch controls shown over the HUD.
class StoredTouchLayout : public testing::Test {
protected:
    sb::test::TempFolder folder;
    std::unique_ptr<sb::World> world_ = std::make_unique<sb::World>();
    sb::SceneObject* root = nullptr;
    sb::World& world() { return *world_; }

    // The preferences are one object shared by the whole process, so each test points them at its
    // own folder, and TearDown points them elsewhere before the folder member is destroyed.
    void SetUp() override { sb::Preferences::get().open(folder.str()); }
    void TearDown() override { sb::Preferences::get().open({}); }

    // A fresh run's world: its bad stored values have not been reported yet.
    UITouchLayout& bringUp(sb::Vec2 screen) {
        // The old world goes with the next line, and with it each layout reference an earlier call
        // returned. Only the stored preferences carry over from one bringUp to the next.
        root = nullptr;
        world_ = std::make_unique<sb::World>();
        sb::World& world = *world_;
        sb::ui::UiSystem::of(world).setScreenSize(screen);
        auto input = sb::Resources::load<sb::ObjectTemplate>("InputManager");
        auto interface = sb::Resources::load<sb::ObjectTemplate>("UI");
        EXPECT_TRUE(input && interface);
        sb::instantiate(world, *input);
        root = sb::instantiate(world, *interface);
        root->get<UIManager>()->ShowMenu("HUD");
        world.frame(kFrame);
        world.frame(kFrame);
        return *root->find("TouchScreenControls")->get<UITouchLayout>();
    }
    static const TouchPiece& piece(const TouchPieces& pieces, const std::string& name) {
        for (const auto& p : pieces)
            if (p.name == name) return p;
        // The function must return a reference even when the name is not found, so it reports the
        // failure and hands out an empty piece that outlives the call.
        static TouchPiece none;
        ADD_FAILURE() << "no piece " << name;
        return none;
    }
};

TEST_F(StoredTouchLayout, WithNothingStoredTheControlsStayWhereContentPutsThem) {
    sb::LogCapture log;
    UITouchLayout& layout = bringUp(kScreen);
    const TouchPieces now = layout.currentLayout();
    ASSERT_EQ(now.size(), 6u);
    // Punch is placed from the right edge, at 1280 - 118 = 1162, and Stick from the left, at 159.
    // The wider screen in the last test tells the two apart.
    EXPECT_EQ(piece(now, "Punch").centre.x, 1280 - 22 - 96);
    EXPECT_EQ(piece(now, "Punch").centre.y, 18 + 96);
    EXPECT_EQ(piece(now, "Stick").centre.x, 34 + 125);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(StoredTouchLayout, AStoredLayoutThatDoesNotFitIsBroughtBackWithOneLine) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> stored;
        std::string line;
        sb::Vec2 punch;
        float punchSize;
    };
    // Punch's shipped x, 1162. A case that expects it shows that the stored values did not move
    // the button.
    const float home = 1280 - 22 - 96;
    const std::vector<Case> cases = {
        // From a 1560-unit-wide phone, where x 1450 fits.
        {"off a smaller screen", {{"Punch.X", 1450}, {"Punch.Y", 100}}, "puts Punch off the screen",
         {1280 - 68, 100}, 136},
        {"a size out of range", {{"Punch.Size", 20}}, "sizes Punch out of range", {home, 114}, 136 * 0.75f},
        {"onto a neighbour", {{"Punch.X", 1010}, {"Punch.Y", 88}}, "lets Punch and Kick overlap; using the default layout",
         {home, 114}, 136},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys left by the case before would otherwise be read along with this one's.
        sb::Preferences::get().deleteAll();
        for (const auto& [key, value] : c.stored) sb::Preferences::get().setInt("TouchLayout.Phone." + key, value);
        // Must be in place before bringUp, which already reads the stored layout and reports it.
        sb::LogCapture log;
        UITouchLayout& layout = bringUp(kScreen);
        const TouchPiece& punch = piece(layout.currentLayout(), "Punch");
        EXPECT_NEAR(punch.centre.x, c.punch.x, 0.5f);
        EXPECT_NEAR(punch.centre.y, c.punch.y, 0.5f);
        EXPECT_NEAR(punch.size, c.punchSize, 0.5f);
        EXPECT_FALSE(findOverlap(layout.currentLayout()));
        layout.reload();
        world().frame(kFrame);  // read again: the line is not repeated
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("the stored Phone touch layout " + c.line), std::string::npos) << log.errors()[0];
    }
}

TEST_F(StoredTouchLayout, AStoredLayoutKeepsItsEdgesOnAWiderPhoneAndEachShapeHasItsOwn) {
    {
        UITouchLayout& layout = bringUp(kScreen);
        TouchPieces pieces = layout.currentLayout();
        for (auto& p : pieces)
            if (p.name == "Stick") p.centre = {640, 400};
        // The canvas size is stored with the pieces' positions in view, since a place by the right
        // edge can only be told from the width it was set on.
        storeTouchLayout(AspectClass::Phone, pieces, layout.canvasSize());
    }
    sb::Preferences::get().open(folder.str());  // the next start
    sb::LogCapture log;
    UITouchLayout& wide = bringUp({2340, 1080});  // 19.5:9, 1560 x 720 interface units
    // 2340 pixels at 720 / 1080 of their size make 1560 units.
    ASSERT_EQ(wide.canvasSize().x, 1560);
    const TouchPieces onWide = wide.currentLayout();
    // Punch was 118 from the right edge at 1280 wide and is again 118 from it here, at 1442.
    // Stick, put at 640, keeps its distance from the left edge instead.
    EXPECT_NEAR(piece(onWide, "Punch").centre.x, 1560 - 22 - 96, 0.5f) << "by the right edge, as stored";
    EXPECT_NEAR(piece(onWide, "Stick").centre.x, 640, 0.5f);
    EXPECT_TRUE(log.errors().empty());

    // 1024 by 768 is 4:3 and falls in the other class, for which nothing is stored, so Stick is
    // back at its shipped 159. This call also ends the world that `wide` belongs to.
    UITouchLayout& tablet = bringUp({1024, 768});
    EXPECT_EQ(aspectClassOf(tablet.canvasSize()), AspectClass::Tablet);
    EXPECT_NEAR(piece(tablet.currentLayout(), "Stick").centre.x, 34 + 125, 0.5f) << "the phone's layout is not the tablet's";
}

}  // namespace
