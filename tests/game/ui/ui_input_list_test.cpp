/*
 * Checks the on-screen history of pressed actions from the outside: named actions go in through
 * the input manager, and the icons are read back as children of the list object. Child order is
 * display order, with the newest icon at index 0. Some tests step frames between presses, because
 * fading and the removal of destroyed icons need time to pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "game/frame/input_manager.h"
#include "game/ui/ui_input_list.h"
#include "game/ui/ui_sprite_fade.h"
#include "tests/game/frame/touch_test_support.h"

using namespace touchtest;

namespace {

struct InputListTest : testing::Test {
    TouchWorld t;
    sb::SceneObject* list = t.element("History", {0, -300}, {600, 60});
    UIInputList* history = list->add<UIInputList>();

    void press(const std::string& action) { t.manager->OnTouchScreenInputEvent(action, BUTTONSTATE::PRESS); }
    // The icons still there, top first.
    std::vector<std::string> icons() const {
        std::vector<std::string> out;
        // A destroyed icon can stay among the children until a frame has run, so it is skipped
        // here to count what the list really still holds.
        for (sb::SceneObject* c : list->children())
            if (!c->isDestroyed()) out.push_back(c->name());
        return out;
    }
};

TEST_F(InputListTest, APressPutsTheActionsIconOnTopAtScaleOneFadingOut) {
    press("Punch");
    press("Kick");
    ASSERT_EQ(icons(), (std::vector<std::string>{"Kick", "Punch"}));
    sb::SceneObject* icon = list->child(0);
    EXPECT_EQ(icon->localScale().x, 1);
    auto* image = icon->get<sb::ui::Image>();
    ASSERT_NE(image, nullptr);
    // Pointers are compared, so this relies on loading the same path twice giving the same sprite
    // object.
    EXPECT_EQ(image->sprite(), sb::Resources::load<sb::ui::Sprite>("ui/Icons/IconKick").get());
    EXPECT_FALSE(image->raycastTarget());  // never in the way of a thumb
    EXPECT_NEAR(sb::ui::RectTransform::of(*icon).size().x, 48, 1e-3f);
    EXPECT_NE(icon->get<UISpriteFade>(), nullptr);
}

TEST_F(InputListTest, ReleasesAndActionsWithoutAPictureShowNothingAndSayNothing) {
    sb::LogCapture log;
    t.manager->OnTouchScreenInputEvent("Defend", BUTTONSTATE::RELEASE);
    t.manager->OnTouchScreenInputEvent("Jump", BUTTONSTATE::HOLD);
    press("Submit");
    press("Nonsense");
    t.world.frame(kFrame);
    EXPECT_TRUE(icons().empty());
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(InputListTest, TheTwentyFirstIconPushesTheOldestOut) {
    const char* actions[] = {"Punch", "Kick", "Jump", "Defend", "Run"};
    std::vector<std::string> pressed;  // newest first
    for (int i = 0; i < 21; ++i) {
        // The loop makes presses 0 to 20, and 20 % 5 is 0, so the last press is Punch like the
        // first. Dropping the oldest name afterwards leaves 20 with Punch in front.
        pressed.insert(pressed.begin(), actions[i % 5]);
        press(actions[i % 5]);
        EXPECT_LE(icons().size(), 20u);
        t.world.frame(kFrame);
    }
    pressed.pop_back();  // the first press is the one gone
    EXPECT_EQ(icons(), pressed);
    // The raw child count includes destroyed icons, so 20 here shows that the pushed-out one has
    // left the list after the frame.
    EXPECT_EQ(list->childCount(), 20u);

    // Two more in one frame, while the one pushed out is still on its way: still 20.
    press("Punch");
    press("Kick");
    EXPECT_EQ(icons().size(), 20u);
    EXPECT_EQ(icons()[0], "Kick");
    EXPECT_EQ(icons()[1], "Punch");
    t.world.frame(kFrame);
    EXPECT_EQ(list->childCount(), 20u);
}

TEST_F(InputListTest, IconsAreGoneOnceTheirFadeEnds) {
    press("Jump");
    t.world.runSeconds(0.4f, kFrame);
    ASSERT_EQ(icons().size(), 1u);
    EXPECT_FLOAT_EQ(list->child(0)->get<sb::ui::Image>()->color().a, 1);
    // The icon is still fully opaque at 0.4 seconds and must be gone by 2.6 seconds in total.
    t.world.runSeconds(2.2f, kFrame);
    EXPECT_TRUE(icons().empty());
}

TEST_F(InputListTest, AHiddenListTakesNoIcons) {
    list->setActive(false);
    press("Punch");
    list->setActive(true);
    EXPECT_TRUE(icons().empty());
    press("Punch");
    EXPECT_EQ(icons().size(), 1u);
}

}  // namespace
