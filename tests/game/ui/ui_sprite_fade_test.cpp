/*
 * Steps a fading icon through its life: a wait at full view, a fade in white down to nothing, then
 * removal of its object unless told to keep it. The tests check the colour at chosen moments of
 * game time, with the default times and with shorter ones, and the case where there is no Image to
 * work on.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/ui/ui_sprite_fade.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(UISpriteFade, WithItsDefaultsTheIconShowsHalfASecondThenFadesOverTwoAndGoes) {
    sb::World world;
    sb::SceneObject* icon = world.create("Icon");
    auto* image = icon->add<sb::ui::Image>();
    image->setColor({0.2f, 0.4f, 0.6f, 1});
    icon->add<UISpriteFade>();
    // The reference turns empty when the object is destroyed, which the raw icon pointer cannot
    // show.
    sb::ObjectRef ref = icon;

    world.runSeconds(0.45f, kFrame);
    EXPECT_EQ(image->color(), (sb::Color{0.2f, 0.4f, 0.6f, 1}));  // untouched while it waits
    world.runSeconds(1.05f, kFrame);                              // 1.5 s: half way through the fade
    EXPECT_NEAR(image->color().a, 0.5f, 0.02f);
    EXPECT_EQ(image->color().r, 1.0f);                             // white, only the opacity changes
    world.runSeconds(0.9f, kFrame);                               // 2.4 s
    ASSERT_TRUE(ref);
    // At 2.4 s the fade has run 1.9 of its 2 s, which leaves an opacity of about 0.05.
    EXPECT_LT(image->color().a, 0.06f);
    world.runSeconds(0.15f, kFrame);                              // past 2.5 s
    EXPECT_FALSE(ref);
}

TEST(UISpriteFade, KeptAtTheEndItStaysInvisibleAndFollowsGameTime) {
    sb::World world;
    sb::SceneObject* icon = world.create("Icon");
    auto* image = icon->add<sb::ui::Image>();
    auto* fade = icon->add<UISpriteFade>();
    fade->destroyAtFadeEnd = false;
    fade->Delay = 0;
    fade->fadeTime = 1;
    world.runSeconds(0.5f, kFrame);
    world.time().timeScale = 0;
    world.frame(kFrame);  // shows the step taken in the last running frame
    const float paused = image->color().a;
    world.runSeconds(2.0f, kFrame);
    EXPECT_FLOAT_EQ(image->color().a, paused);
    world.time().timeScale = 1;
    // The running time is now 0.5 + 1 = 1.5 s, past the 1 s fade, so the opacity must have stopped
    // at 0.
    world.runSeconds(1.0f, kFrame);
    sb::ObjectRef ref = icon;
    EXPECT_TRUE(ref);
    EXPECT_EQ(image->color(), (sb::Color{1, 1, 1, 0}));
}

TEST(UISpriteFade, WithoutAnImageItSaysSoAndLeavesTheObject) {
    sb::World world;
    sb::SceneObject* icon = world.create("Icon");
    icon->add<UISpriteFade>();
    sb::ObjectRef ref = icon;
    sb::LogCapture log;
    world.runSeconds(3.0f, kFrame);
    EXPECT_TRUE(ref);
    EXPECT_EQ(log.errors(), std::vector<std::string>{"UISpriteFade on 'Icon': no Image to fade"});
}

}  // namespace
