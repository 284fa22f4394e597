/*
 * Checks that UITouchSize scales a group of controls until the smallest is at least 9 mm across on
 * the glass, with the scale kept between 1 and 2. Screen size and pixel density are set before the
 * frame in which the group is scaled, and the result is then measured from the drawn bounds. A
 * second test changes the window size and expects the scale to follow on the next frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/display_density.h"
#include "game/frame/ui_touch_size.h"
#include "tests/game/frame/touch_test_support.h"

using namespace touchtest;

namespace {

struct SizeCase {
    const char* what;
    sb::Vec2 screen;        // window pixels
    float pixelsPerInch;    // 0: the display does not say
    float smallestControl;  // interface units
    float expectedScale;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.what; }

struct TouchSize : testing::TestWithParam<SizeCase> {};

// Measured on the glass: the smallest control's drawn width in window pixels over the density.
TEST_P(TouchSize, TheSmallestControlIsAtLeastNineMillimetresAcrossUnlessCapped) {
    const SizeCase& c = GetParam();
    TouchWorld t(c.screen);
    // A density of 0 installs nothing, which leaves the scaling to its assumed 160 pixels per
    // inch; the measurement below uses the same figure.
    if (c.pixelsPerInch > 0) sb::DisplayDensity::install(t.world, std::make_unique<sb::FixedDisplayDensity>(c.pixelsPerInch));
    sb::SceneObject* group = t.element("Buttons", {0, 0}, {400, 300});
    auto& g = sb::ui::RectTransform::of(*group);
    g.anchorMin = g.anchorMax = g.pivot = {1, 0};  // grows out of the bottom-right corner
    // Punch is 30 units larger than Run, so a scale worked out from the wrong child would miss the
    // expected value.
    t.element("Punch", {-80, 80}, {c.smallestControl + 30, c.smallestControl + 30}, group);
    sb::SceneObject* small = t.element("Run", {-250, 60}, {c.smallestControl, c.smallestControl}, group);
    group->add<UITouchSize>();
    t.world.frame(kFrame);

    EXPECT_NEAR(group->localScale().x, c.expectedScale, 1e-3f);
    EXPECT_NEAR(group->localScale().y, c.expectedScale, 1e-3f);
    const float ppi = c.pixelsPerInch > 0 ? c.pixelsPerInch : 160;
    const float mm = sb::ui::RectTransform::of(*small).outputBounds().width / ppi * 25.4f;
    // At the cap of 2 the 9 mm may be out of reach: 90 units become 180 px, which at 600 ppi is
    // 7.62 mm.
    if (c.expectedScale < 2) {
        EXPECT_GE(mm, 9 - 1e-3f);
    }
    // The corner stays put.
    const sb::ui::Rect bounds = g.outputBounds();
    // The pivot sits on the screen's bottom-right corner, so the right edge must stay at the
    // screen width whatever the scale.
    EXPECT_NEAR(bounds.x + bounds.width, c.screen.x, 1e-2f);
}

// The scale is the units needed for 9 mm over the smallest control. At 160 ppi and one pixel a
// unit that is 9 / 25.4 * 160 = 56.693, so 40 units grow by 1.417. At 96 dpi about 34 units would
// do, and the 100-unit control is not shrunk.
INSTANTIATE_TEST_SUITE_P(
    , TouchSize,
    testing::Values(SizeCase{"desktop at 96 dpi keeps the content size", {1280, 720}, 96, 100, 1},
                    SizeCase{"unknown density: 160 assumed, already big enough", {1280, 720}, 0, 100, 1},
                    SizeCase{"unknown density, small controls grow", {1280, 720}, 0, 40, 56.693f / 40},
                    // 9 mm at 450 ppi is 159.4 px, at 1.5 px a unit 106.3 units.
                    SizeCase{"dense phone 2400x1080", {2400, 1080}, 450, 90, 106.299f / 90},
                    SizeCase{"small dense phone 1280x720 at 600 ppi is capped", {1280, 720}, 600, 90, 2}));

TEST(UITouchSizeFollow, FollowsTheWindowAsItChanges) {
    TouchWorld t;
    sb::DisplayDensity::install(t.world, std::make_unique<sb::FixedDisplayDensity>(400));
    sb::SceneObject* group = t.element("Buttons", {0, 0}, {400, 300});
    t.element("Jump", {0, 0}, {100, 100}, group);
    group->add<UITouchSize>();
    t.world.frame(kFrame);
    EXPECT_NEAR(group->localScale().x, 9 / 25.4f * 400 / 100, 1e-3f);  // 1.417 at one pixel a unit
    sb::ui::UiSystem::of(t.world).setScreenSize({2560, 1440});          // two pixels a unit
    t.world.frame(kFrame);
    // The 9 mm still take about 141.7 px at 400 ppi, but 100 units now cover 200 px, so the scale
    // falls back to 1.
    EXPECT_NEAR(group->localScale().x, 1, 1e-6f);
}

}  // namespace
