// The player with weapons: taking one from a pickup, swinging it, its wear and its
// break, and the pickups' range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "game/units/health_pickup.h"
#include "game/units/player_combat_fixture.h"
#include "game/units/weapon_pickup.h"

namespace {

using sbtest::PlayerCombatFixture;
using Texts = std::vector<std::string>;

constexpr float kSwing = 0.3f;  // s: the test weapon's attack duration

// Mixes real bat templates and sound names with a made-up attack. "Swing" is the trigger the tests
// look for, and kSwing sets when a worn-out weapon leaves the hand. The hit and break sounds
// differ, so the wear test can tell from hitSFX whether the weapon has switched to its breaking
// sound.
Weapon testWeapon(DEGENERATETYPE type, int uses) {
    Weapon w;
    w.weaponName = "Test bat";
    w.playerHandPrefab = sb::Resources::load<sb::ObjectTemplate>("Weapons/Hand/Bat");
    w.WeaponEndState = sb::Resources::load<sb::ObjectTemplate>("Weapons/Broken/Bat");
    w.timesToUse = uses;
    w.degenerateType = type;
    w.useSound = "WeaponSwing";
    w.breakSound = "WeaponBreak";
    w.damageObject = sbtest::playerAttack("Swing", kSwing);
    w.damageObject.hitSFX = "WeaponHit";
    return w;
}

struct PlayerWeaponTest : PlayerCombatFixture {
    sb::SceneObject* hand = nullptr;
    sbtest::TakesHits* target = nullptr;

    // Facing Left (+x), a hand bone on the model, the level's sound table, a target.
    void ready() {
        // The hand hangs below the model, which exists only once makePlayer has begun its work, so
        // the bone is created and assigned in the callback.
        makePlayer(100, [this](PlayerCombat& p) {
            hand = world.create("HandR", player->find("Model"));
            hand->setLocalPosition({0.3f, 1.2f, 0});
            p.weaponBone = hand;
        });
        sb::instantiate(world, *sb::Resources::load<sb::ObjectTemplate>("AudioPlayer"));
        face(DIRECTION::Left);
        // At 0.8 on the side the player faces, the target is within reach of a swing; the wear
        // test moves it away to get a miss.
        target = addTarget(0.8f);
        steps(1);
        ASSERT_TRUE(pc->isGrounded);
    }
    // The weapon and the sound are assigned inside the build scope, so the pickup is complete by
    // the time the scope closes.
    sb::SceneObject* addPickup(const char* name, const Weapon& w, float x) {
        sb::World::BuildScope build(world);
        sb::SceneObject* o = world.create(name);
        o->setPosition({x, 0, 0});
        auto* p = o->add<WeaponPickup>();
        p->weapon = w;
        p->SFX = "WeaponPickup";
        return o;
    }
    int played(const std::string& clip) const {
        int n = 0;
        // Matches a part of the clip's name, such as "weapon_swing", and not the sound table's
        // entry, "WeaponSwing". The cast is needed only because the audio system is looked up
        // through a non-const world.
        for (const auto& s : sb::AudioSystem::of(const_cast<sb::World&>(world)).started()) n += s.name.find(clip) != std::string::npos;
        return n;
    }
    int rootsNamed(const std::string& name) const {
        int n = 0;
        // An object already marked as destroyed is not counted, even if the world still lists it
        // among its roots.
        for (sb::SceneObject* r : world.roots()) n += r->name() == name && !r->isDestroyed();
        return n;
    }
};

TEST_F(PlayerWeaponTest, PunchAtAPickupTakesItsWeaponIntoTheHandAtTwoTenthsAndIsReadyAtThreeTenths) {
    ready();
    sb::ObjectRef pickup = addPickup("BatPickup", testWeapon(DEGENERATETYPE::DEGENERATEONHIT, 4), 0.5f);
    steps(1);
    ASSERT_EQ(pc->itemInRange.get(), pickup);

    press("Punch");
    EXPECT_TRUE(fired("Pickup"));
    EXPECT_FALSE(fired("Punch1"));
    EXPECT_EQ(current(), UNITSTATE::PICKUPITEM);
    // The times bracket the two events: 0.18 s is just before the grab at 0.2 s and 0.22 s just
    // after it, then 0.32 s is just past the return to idle at 0.3 s.
    seconds(0.18f);
    EXPECT_EQ(pc->GetCurrentWeapon(), nullptr);
    seconds(0.04f);
    ASSERT_NE(pc->GetCurrentWeapon(), nullptr);
    EXPECT_EQ(pc->GetCurrentWeapon()->damageObject.inflictor.get(), player);
    EXPECT_FALSE(pickup) << "the pickup is removed once taken";
    EXPECT_EQ(played("weapon_pickup"), 1);
    sb::SceneObject* held = pc->GetCurrentWeapon()->handInstance.get();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->parent(), hand);
    // The template's own placement, relative to the bone.
    EXPECT_NEAR((held->localPosition() - sb::Vec3{0, -0.04f, 0.01f}).length(), 0, 1e-5f);
    EXPECT_EQ(current(), UNITSTATE::PICKUPITEM);
    seconds(0.1f);
    EXPECT_EQ(current(), UNITSTATE::IDLE);
    steps(1);
    EXPECT_FALSE(pc->itemInRange) << "a pickup that is gone is in range of nobody";
}

TEST_F(PlayerWeaponTest, APickupGoneBeforeTheGrabGivesNothing) {
    ready();
    sb::SceneObject* pickup = addPickup("BatPickup", testWeapon(DEGENERATETYPE::DEGENERATEONHIT, 4), 0.5f);
    steps(1);
    press("Punch");
    // The punch has already begun the pickup, so the grab at 0.2 s finds its item gone. The player
    // must still get back to idle instead of staying in PICKUPITEM.
    world.destroy(pickup);
    seconds(0.4f);
    EXPECT_EQ(pc->GetCurrentWeapon(), nullptr);
    EXPECT_EQ(current(), UNITSTATE::IDLE);
}

TEST_F(PlayerWeaponTest, HoldingAWeaponPunchAtAnotherPickupSwingsTheOneHeld) {
    ready();
    pc->equipWeapon(testWeapon(DEGENERATETYPE::DEGENERATEONHIT, 4));
    // Kept as an address to show later that the very same weapon is held; the name would not tell,
    // since both weapons are called "Test bat".
    const Weapon* held = pc->GetCurrentWeapon();
    sb::ObjectRef other = addPickup("OtherPickup", testWeapon(DEGENERATETYPE::DEGENERATEONUSE, 2), 0.3f);
    steps(1);
    ASSERT_EQ(pc->itemInRange.get(), other);

    press("Punch");
    EXPECT_TRUE(fired("Swing"));
    EXPECT_FALSE(fired("Pickup"));
    EXPECT_EQ(current(), UNITSTATE::USEWEAPON);
    EXPECT_EQ(pc->lastAttackInput, "WeaponAttack");
    EXPECT_EQ(played("weapon_swing"), 1);
    seconds(0.5f);
    EXPECT_EQ(pc->GetCurrentWeapon(), held);
    EXPECT_TRUE(other);
    EXPECT_EQ(current(), UNITSTATE::IDLE);
}

// Swings in order, each hitting the target or missing it; when the weapon breaks and
// which attack sound each swing carried.
struct WearCase {
    const char* name;
    DEGENERATETYPE type;
    int uses;
    std::string swings;    // 'h' a swing that hits, 'm' one that misses
    int breaksAfter;       // the swing after which the weapon is gone; 0 never
    bool breakSound;       // the break sound at the removal
    // One entry for each swing really made, so a weapon that breaks after the third of four has
    // three entries.
    Texts hitSounds;       // the attack's hitSFX at each swing
};
// gtest finds this by argument lookup and prints the case's name in failures instead of the
// struct's bytes.
void PrintTo(const WearCase& c, std::ostream* os) { *os << c.name; }
// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
struct WeaponWear : PlayerWeaponTest, testing::WithParamInterface<WearCase> {};

TEST_P(WeaponWear, BreaksAtTheSwingDueAndSoundsAsItShould) {
    const WearCase c = GetParam();
    ready();
    pc->equipWeapon(testWeapon(c.type, c.uses));
    sb::ObjectRef held = pc->GetCurrentWeapon()->handInstance;
    ASSERT_TRUE(held);
    Texts hitSounds;
    int brokeAfter = 0;
    // Stops at the break. The cases that break still list one more swing than they need, so a
    // weapon that lasts too long shows up as a wrong number and not merely as one that never
    // broke.
    for (size_t i = 0; i < c.swings.size() && !brokeAfter; ++i) {
        target->object().setPosition({c.swings[i] == 'h' ? 0.8f : 6.0f, 1.5f, 0});
        press("Punch");
        ASSERT_EQ(current(), UNITSTATE::USEWEAPON) << "swing " << i + 1;
        // Read before the hit check, because a hit can change the sound for the swings that
        // follow. This is the sound the present swing began with.
        hitSounds.push_back(pc->lastAttack->hitSFX);
        pc->CheckForHit();
        // The checks close in on the end of the swing: at 0.26 s the weapon must still be held, at
        // 0.32 s a worn-out one is gone, and by 0.42 s the player is idle and can swing again.
        seconds(kSwing - 0.04f);
        ASSERT_NE(pc->GetCurrentWeapon(), nullptr) << "still held just before the swing's end, swing " << i + 1;
        EXPECT_EQ(played("weapon_break"), 0);
        seconds(0.06f);
        if (!pc->GetCurrentWeapon()) brokeAfter = int(i) + 1;
        seconds(0.1f);
        EXPECT_EQ(current(), UNITSTATE::IDLE);
    }
    EXPECT_EQ(brokeAfter, c.breaksAfter);
    EXPECT_EQ(hitSounds, c.hitSounds);
    EXPECT_EQ(played("weapon_break"), c.breakSound ? 1 : 0);
    size_t hits = 0;
    // Counts hits only among the swings made: "mhmhmm" breaking after 5 leaves "mhmhm", so two
    // hits are expected.
    for (char s : c.swings.substr(0, brokeAfter ? size_t(brokeAfter) : c.swings.size())) hits += s == 'h';
    EXPECT_EQ(target->hits.size(), hits);
    if (c.breaksAfter) {
        EXPECT_FALSE(held) << "the hand's model goes";
        EXPECT_EQ(rootsNamed("BatBroken"), 1) << "the remnant lies where the hand was";
    } else {
        EXPECT_TRUE(held);
        EXPECT_EQ(rootsNamed("BatBroken"), 0);
    }
}

const std::string H = "WeaponHit", B = "WeaponBreak";
// Worked through for "mhmhmm" with 3 uses: the hits at swings 2 and 4 take the count to 2 and then
// 1, so swing 5 starts on the last use, carries the breaking hit sound and ends the weapon
// although it misses. The removal itself is silent for DEGENERATEONHIT and sounds for
// DEGENERATEONUSE.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WeaponWear,
    testing::Values(WearCase{"OnUseMisses", DEGENERATETYPE::DEGENERATEONUSE, 3, "mmmm", 3, true, {H, H, H}},
                    // The hit with one use left makes the next hits sound like the break.
                    WearCase{"OnUseHits", DEGENERATETYPE::DEGENERATEONUSE, 3, "hhhh", 3, true, {H, H, B}},
                    // Misses cost nothing; the swing that begins with one use left is the last.
                    WearCase{"OnHitMissesFree", DEGENERATETYPE::DEGENERATEONHIT, 3, "mhmhmm", 5, false, {H, H, H, H, B}},
                    WearCase{"OnHitLastSwingHits", DEGENERATETYPE::DEGENERATEONHIT, 3, "hhhh", 3, false, {H, H, B}},
                    // The count never comes back to 1.
                    WearCase{"OnHitZeroNeverBreaks", DEGENERATETYPE::DEGENERATEONHIT, 0, "hhhhhh", 0, false,
                             {H, H, H, H, H, H}}),
    [](const testing::TestParamInfo<WearCase>& i) { return std::string(i.param.name); });

TEST_F(PlayerWeaponTest, DeathStopsTheRemovalSoTheWeaponStaysInTheHand) {
    ready();
    // With a single use, this swing would normally cost the weapon at 0.3 s. The player dies right
    // after it begins, and the full second that follows leaves ample time for a removal that was
    // not stopped.
    pc->equipWeapon(testWeapon(DEGENERATETYPE::DEGENERATEONUSE, 1));
    press("Punch");
    health->SubstractHealth(100);
    seconds(1);
    ASSERT_NE(pc->GetCurrentWeapon(), nullptr);
    EXPECT_TRUE(pc->GetCurrentWeapon()->handInstance);
}

// A stand-in player that writes down what pickups tell it.
struct ToldByPickups : sb::Component {
    Texts told;
    // The registry's field visitor has nothing to see here; the list is plain test state.
    template <class Visit> void fields(Visit&) {}
    void in(sb::SceneObject* item) { told.push_back("in " + item->name()); }
    void out(sb::SceneObject* item) { told.push_back("out " + item->name()); }
};
// The constant exists for its initialiser, which registers the type before main runs. Pickups
// reach the player by message name, so these two strings must match what WeaponPickup sends.
[[maybe_unused]] const auto toldType = sb::registerComponent<ToldByPickups>("WeaponTestToldByPickups")
                                           .answers("ItemInRange", &ToldByPickups::in)
                                           .answers("ItemOutOfRange", &ToldByPickups::out);

TEST(WeaponPickupRange, TellsOnComingInsideAndGoingBeyondButNothingExactlyAtTheRange) {
    sb::World world;
    sb::SceneObject* player = world.create("P");
    player->setTag("Player");
    auto* told = player->add<ToldByPickups>();
    sb::SceneObject* pickup = world.create("Bat");
    pickup->setPosition({2, 0, 0});
    // With the pickup at x = 2, the edges lie at 0.5 and 3.5. All positions used are multiples of
    // 0.25, which floats hold exactly, so the player can stand precisely on the edge, where
    // neither message is due, whether coming or going.
    pickup->add<WeaponPickup>()->pickUpRange = 1.5f;

    // Player x along the way, and what the pickup told after each frame there.
    const struct { float x; Texts told; } path[] = {
        {4.0f, {}}, {3.5f, {}}, {3.25f, {"in Bat"}}, {3.5f, {}}, {3.75f, {"out Bat"}},
        {0.5f, {}}, {0.75f, {"in Bat"}}, {2.0f, {}}, {0.25f, {"out Bat"}}};
    for (const auto& step : path) {
        // Cleared for each position, so a row lists only the news of its own frame and a message
        // repeated while the player stays inside would fail.
        told->told.clear();
        player->setPosition({step.x, 0, 0});
        world.runFrames(1, 0.02f);
        EXPECT_EQ(told->told, step.told) << "at x = " << step.x;
    }
}

struct HealthCase {
    const char* name;
    bool hasHealth;
    int hpBefore;
    int hpAfter;
    bool diagnostic;
};
void PrintTo(const HealthCase& c, std::ostream* os) { *os << c.name; }
struct HealthPickupTouch : testing::TestWithParam<HealthCase> {};

// Consumed on the first frame within range, whatever it can do.
TEST_P(HealthPickupTouch, IsConsumedByThePlayerWithinRange) {
    const HealthCase c = GetParam();
    sb::World world;
    sb::LogCapture log;
    sb::SceneObject* player = world.create("Fighter");
    player->setTag("Player");
    HealthSystem* health = nullptr;
    // Without the component, health stays null, and the log is the only place where the outcome
    // can be seen.
    if (c.hasHealth) {
        sb::World::BuildScope build(world);
        health = player->add<HealthSystem>();
        health->MaxHp = 100;
        health->CurrentHp = c.hpBefore;
    }
    player->setPosition({5, 0, 0});
    sb::ObjectRef pickup = world.create("Health");
    pickup->setPosition({3.9f, 0, 0});
    auto* hp = pickup->add<HealthPickup>();
    hp->RestoreHP = 25;
    hp->pickUpRange = 1;
    world.runFrames(2, 0.02f);
    EXPECT_TRUE(pickup) << "1.1 units away is out of range";

    // Now 0.6 away with a range of 1, and a single frame has to be enough.
    player->setPosition({4.5f, 0, 0});
    world.runFrames(1, 0.02f);
    EXPECT_FALSE(pickup);
    if (health) {
        EXPECT_EQ(health->CurrentHp, c.hpAfter);
    }
    // Both parts are required, so the message has to name the pickup as well as the player that
    // could not use it. For a player with health it must be absent.
    const bool named = log.contains("HealthPickup on 'Health'") && log.contains("'Fighter' has no HealthSystem");
    EXPECT_EQ(named, c.diagnostic);
}
// With 25 points to restore, 50 becomes 75, while 100 stays at the maximum of 100 and the pickup
// is spent all the same.
INSTANTIATE_TEST_SUITE_P(Players, HealthPickupTouch,
                         testing::Values(HealthCase{"Hurt", true, 50, 75, false},
                                         HealthCase{"FullHealth", true, 100, 100, false},
                                         HealthCase{"NoHealthSystem", false, 0, 0, true}),
                         [](const testing::TestParamInfo<HealthCase>& i) { return std::string(i.param.name); });

}  // namespace
