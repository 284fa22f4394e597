/*
 * Strikes a breakable prop and looks at what it leaves in the world: a broken version, perhaps a
 * dropped item, and the prop itself or its absence. The fixture makes props, attackers and
 * templates, and the tests count the resulting root objects by name. Random drops are made
 * repeatable by seeding the generator before a hit. Destroyed objects linger until the end of the
 * frame, so the points where a frame is run are part of each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_body.h"
#include "game/units/breakable_object.h"
#include "game/units/prop_templates.h"

namespace {

struct BreakableObjectTest : testing::Test {
    sb::World world;
    std::shared_ptr<sb::ObjectTemplate> broken = sbtest::propTemplate("Broken");
    // The potion is made with the extra flag and is the item whose PhysicsBody the tests read; the
    // knife is made without it.
    std::shared_ptr<sb::ObjectTemplate> potion = sbtest::propTemplate("Potion", true);
    std::shared_ptr<sb::ObjectTemplate> knife = sbtest::propTemplate("Knife");

    // The turn of 30 degrees is there so that a broken version that keeps the prop's rotation can
    // be told from one turned to face along z.
    BreakableObject* makeProp(sb::Vec3 at = {2, 0, 1}) {
        sb::SceneObject* o = world.create("Crate");
        o->setPosition(at);
        o->setRotation(sb::Quat::angleAxis(30, sb::Vec3::up()));
        return o->add<BreakableObject>();
    }
    sb::SceneObject* makeAttacker(float x) {
        sb::SceneObject* o = world.create("Attacker");
        o->setPosition({x, 0, 0});
        return o;
    }
    // Objects already marked as destroyed are left out, though they may still be among the roots
    // until the frame ends.
    std::vector<sb::SceneObject*> rootsNamed(const std::string& name) const {
        std::vector<sb::SceneObject*> out;
        for (sb::SceneObject* r : world.roots())
            if (r->name() == name && !r->isDestroyed()) out.push_back(r);
        return out;
    }
};

TEST_F(BreakableObjectTest, GoesOnTheLayerThePlayersBlowsTest) {
    EXPECT_EQ(makeProp()->object().layer(), sb::Layers::nameToLayer("DestroyableObject"));
}

// The draw is a whole number 0..99, taken first in a hit: an item drops exactly when it
// is below the chance. Each seed is replayed to know the draw its hit will see.
TEST_F(BreakableObjectTest, DropsAnItemExactlyWhenTheDrawIsBelowTheChance) {
    for (float chance : {0.0f, 50.0f, 100.0f}) {
        int drops = 0, expected = 0, drawsBelow50 = 0;
        for (uint64_t seed = 1; seed <= 80; ++seed) {
            sb::Random::seed(seed);
            const int draw = sb::Random::range(0, 100);
            // With a chance of 50, a draw of 49 drops an item and a draw of 50 does not.
            expected += float(draw) < chance;
            drawsBelow50 += draw < 50;
            BreakableObject* p = makeProp();
            p->spawnItems = {sb::TemplateRef(potion)};
            p->spawnChance = chance;
            // Seeding again rewinds the generator, so the hit sees the very draw read above.
            sb::Random::seed(seed);
            // Potions from earlier seeds stay in the world, so a hit is judged by the growth in
            // their number.
            const size_t before = rootsNamed("Potion").size();
            p->Hit(DamageObject(1, nullptr));
            const size_t made = rootsNamed("Potion").size() - before;
            EXPECT_EQ(made, float(draw) < chance ? 1u : 0u) << "chance " << chance << ", draw " << draw;
            drops += int(made);
        }
        EXPECT_EQ(drops, expected) << "chance " << chance;
        if (chance == 0) { EXPECT_EQ(drops, 0); }
        if (chance == 100) { EXPECT_EQ(drops, 80); }
        // The seeds reach both sides of 50, so the boundary was tried.
        EXPECT_GT(drawsBelow50, 10);
        EXPECT_LT(drawsBelow50, 70);
    }
}

TEST_F(BreakableObjectTest, ADroppedItemIsOneEntryAtRandomThrownUpWhenItHasABody) {
    BreakableObject* p = makeProp();
    p->spawnItems = {sb::TemplateRef(potion), sb::TemplateRef(knife)};
    sb::Random::seed(3);
    // No frame runs between these hits or before the checks, so gravity has not yet changed the
    // speed or place of the items. The chance is left at its default, at which each of the 100
    // hits drops something.
    for (int i = 0; i < 100; ++i) p->Hit(DamageObject(1, nullptr));
    const auto potions = rootsNamed("Potion"), knives = rootsNamed("Knife");
    EXPECT_EQ(potions.size() + knives.size(), 100u);
    // An even pick gives about 50 of each. The bound of 30 leaves room for chance, and the fixed
    // seed makes the outcome the same on each run.
    EXPECT_GT(potions.size(), 30u);
    EXPECT_GT(knives.size(), 30u);
    for (sb::SceneObject* o : potions) {
        EXPECT_EQ(o->position(), p->object().position());
        EXPECT_EQ(o->get<sb::PhysicsBody>()->velocity(), (sb::Vec3{0, 8, 0}));
    }
    for (sb::SceneObject* o : knives) EXPECT_EQ(o->position(), p->object().position());
}

TEST_F(BreakableObjectTest, EveryHitLeavesABrokenVersionAndOnlyDestroyOnHitRemovesTheProp) {
    for (bool destroyOnHit : {false, true}) {
        SCOPED_TRACE(destroyOnHit ? "destroyOnHit" : "stays");
        // Clears what the first pass left behind. The frame after it is needed because destroy
        // takes effect at the end of a frame.
        for (sb::SceneObject* b : rootsNamed("Broken")) world.destroy(b);
        world.frame(0.02f);
        BreakableObject* p = makeProp();
        p->destroyedGO = sb::TemplateRef(broken);
        p->destroyOnHit = destroyOnHit;
        // The reference turns empty once the prop is removed, which decides below whether a second
        // hit is possible: two broken versions when it stays, one when it goes.
        sb::Ref<BreakableObject> prop = p;
        p->Hit(DamageObject(1, nullptr));
        world.frame(0.02f);
        if (prop) prop->Hit(DamageObject(1, nullptr));
        world.frame(0.02f);
        EXPECT_EQ(rootsNamed("Broken").size(), destroyOnHit ? 1u : 2u);
        EXPECT_EQ(bool(prop), !destroyOnHit);
        for (sb::SceneObject* b : rootsNamed("Broken")) EXPECT_EQ(b->position(), (sb::Vec3{2, 0, 1}));
    }
}

// Removal waits for the end of the frame; a second blow in the same frame finds it going.
TEST_F(BreakableObjectTest, APropOnItsWayOutTakesNoMoreBlows) {
    BreakableObject* p = makeProp();
    p->destroyedGO = sb::TemplateRef(broken);
    p->spawnItems = {sb::TemplateRef(potion)};
    p->destroyOnHit = true;
    p->Hit(DamageObject(1, nullptr));
    // No frame has run since the first blow, so the prop still exists here and has to refuse the
    // hit by itself.
    p->Hit(DamageObject(1, nullptr));
    world.frame(0.02f);
    EXPECT_EQ(rootsNamed("Broken").size(), 1u);
    EXPECT_EQ(rootsNamed("Potion").size(), 1u);
}

// The broken version looks along +z or -z toward the attacker's side, level counting as +x.
TEST_F(BreakableObjectTest, TheBrokenVersionTurnsTowardTheAttackersSideWhenAsked) {
    struct Case { const char* what; bool orient; bool attacker; float attackerX; sb::Vec3 forward; };
    const sb::Quat propTurn = sb::Quat::angleAxis(30, sb::Vec3::up());
    // The prop stands at x = 2, so an attacker at 5 gives +z, one at -1 gives -z, and one at 2 is
    // level and counts as +z. Without an attacker, or when not asked, the prop's own turn of 30
    // degrees is kept.
    const Case cases[] = {
        {"attacker at larger x", true, true, 5, {0, 0, 1}},
        {"attacker at smaller x", true, true, -1, {0, 0, -1}},
        {"attacker level with it", true, true, 2, {0, 0, 1}},
        {"no attacker", true, false, 0, propTurn * sb::Vec3::forward()},
        {"not asked", false, true, -1, propTurn * sb::Vec3::forward()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BreakableObject* p = makeProp();
        p->destroyedGO = sb::TemplateRef(broken);
        p->orientToImpactDir = c.orient;
        p->Hit(DamageObject(1, c.attacker ? makeAttacker(c.attackerX) : nullptr));
        sb::SceneObject* made = rootsNamed("Broken").back();
        sb::Vec3 f = made->forward();
        EXPECT_NEAR(f.x, c.forward.x, 1e-4f);
        EXPECT_NEAR(f.y, c.forward.y, 1e-4f);
        EXPECT_NEAR(f.z, c.forward.z, 1e-4f);
        // Removed at once, so that the next case finds its own broken version as the last one of
        // that name.
        world.destroyImmediate(made);
    }
}

}  // namespace
