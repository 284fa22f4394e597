/*
 * Checks that a flicker effect hides its listed graphics once its pause is over, and removes its
 * own object if asked.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/units/flicker_effect.h"

namespace {

TEST(FlickerEffectTest, HidesItsGraphicsAfterThePauseAndRemovesItsObjectWhenAsked) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "DestroyOnFinish" : "kept");
        sb::World world;
        sb::SceneObject* owner = world.create("Remains");
        sb::SceneObject* a = world.create("PlankA", owner);
        sb::SceneObject* b = world.create("PlankB");
        auto* f = owner->add<FlickerEffect>();
        // PlankA is a child of the owner and goes with it, while PlankB stands alone and can be
        // checked in both cases.
        f->GFX = {sb::ObjectRef(a), sb::ObjectRef(b)};
        f->DestroyOnFinish = destroy;
        sb::ObjectRef kept = owner;
        // Game time: at half speed the 1.3 s pause takes 2.6 s of frames.
        world.time().timeScale = 0.5f;
        world.runSeconds(2.5f, 0.02f);
        EXPECT_TRUE(a->activeSelf());
        EXPECT_TRUE(b->activeSelf());
        // Game time goes from 2.5 * 0.5 = 1.25 s to 2.7 * 0.5 = 1.35 s, across the 1.3 s mark.
        world.runSeconds(0.2f, 0.02f);
        EXPECT_FALSE(b->activeSelf());
        EXPECT_EQ(bool(kept), !destroy);
        if (!destroy) { EXPECT_FALSE(a->activeSelf()); }
    }
}

}  // namespace
