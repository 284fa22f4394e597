/*
 * Builds brawl arenas from small templates written to a temporary content folder and compares what
 * then stands in the world with worked-out positions, names and states. SetUp writes the
 * templates, makeArena puts a BrawlArena into the world, and the first frame builds floor, walls,
 * target and crowd. Changes to the arena or to the world's ArenaChoices therefore have to come
 * before that frame. Results are looked up by object name, tag or component, and messages through
 * the log history. The last test does without an arena and lets a target strike counting dummies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/enemies/arena_choices.h"
#include "game/enemies/brawl_arena.h"
#include "game/enemies/brawl_target.h"
#include "game/enemies/enemy_ai.h"
#include "tests/engine/core/content_fixture.h"

namespace {

// A content folder with a plain capsule enemy and the target, and an arena that uses them.
struct ArenaFixture : testing::Test {
    sbtest::TempContent content;
    sb::World world;
    sb::LogHistory log;

    void SetUp() override {
        world.time().fixedDeltaTime = 0.02f;
        content.write("Enemies/Capsule.json", R"({"type": "template", "root": {
            "name": "Capsule", "tag": "Enemy", "layer": "Enemy",
            "components": [
              {"type": "EnemyAI", "fields": {"enableAI": true, "randomizeValues": false, "CollisionLayer": ["Environment"],
                "AttackList": [{"animTrigger": "Punch", "damage": 1, "duration": 0.5}]}},
              {"type": "HealthSystem", "fields": {"MaxHp": 40, "CurrentHp": 40}},
              {"type": "PhysicsBody", "fields": {"freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true}},
              {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}}]}})");
        // Differs from Capsule in its name alone, so an object called Other with a number shows
        // which template the arena used.
        content.write("Enemies/Other.json", R"({"type": "template", "root": {"template": "Enemies/Capsule", "name": "Other"}})");
        content.write("Target.json", R"({"type": "template", "root": {
            "name": "Target", "tag": "Player", "layer": "Player",
            "components": [
              {"type": "BrawlTarget", "fields": {"strikeInterval": 0.9}},
              {"type": "PhysicsBody", "fields": {"freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true}},
              {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}}]}})");
    }

    // The arena reads these fields in its first frame, not when it is added, so a caller may still
    // change them through the returned pointer before running the world.
    BrawlArena* makeArena(int enemies) {
        auto* arena = world.create("Arena")->add<BrawlArena>();
        arena->enemyTemplate = sb::Resources::load<sb::ObjectTemplate>("Enemies/Capsule");
        arena->targetTemplate = sb::Resources::load<sb::ObjectTemplate>("Target");
        arena->enemyCount = enemies;
        return arena;
    }

    std::vector<EnemyAI*> enemies() const { return world.findAllActive<EnemyAI>(); }
};

TEST_F(ArenaFixture, FloorWallsAndTargetStandWhereTheBenchmarkSays) {
    makeArena(0);
    world.frame(0.02f);
    std::vector<sb::SceneObject*> tiles;
    // Ten tiles, each 20 wide, are numbered from 1 and centred from -90 to 90: the first covers x
    // from -100 to -80, the last 80 to 100, with no gap between. A centre at y = -0.5 with height
    // 1 puts the walking surface at 0.
    for (int k = 1; k <= 10; ++k) tiles.push_back(world.find("Arena/Floor " + std::to_string(k)));
    for (size_t k = 0; k < tiles.size(); ++k) {
        ASSERT_TRUE(tiles[k]) << "tile " << k + 1;
        EXPECT_NEAR(tiles[k]->position().x, -90 + 20 * float(k), 1e-4f);
        EXPECT_NEAR(tiles[k]->position().y, -0.5f, 1e-4f) << "its top at y = 0";
        EXPECT_EQ(tiles[k]->localScale(), (sb::Vec3{20, 1, 6}));
        EXPECT_EQ(tiles[k]->layer(), sb::Layers::nameToLayer("Environment"));
        EXPECT_TRUE(tiles[k]->get<sb::BoxCollider>());
    }
    EXPECT_FALSE(world.find("Arena/Floor 11"));
    for (float side : {-1.0f, 1.0f}) {
        sb::SceneObject* wall = world.find(side < 0 ? "Arena/Wall -x" : "Arena/Wall +x");
        ASSERT_TRUE(wall);
        EXPECT_NEAR(wall->position().x, side * 100.5f, 1e-4f);
        EXPECT_NEAR(wall->localScale().x, 1, 1e-4f) << "its inner face at x = ±100";
        EXPECT_NEAR(wall->localScale().z, 6, 1e-4f);
    }
    for (float side : {-1.0f, 1.0f}) {
        sb::SceneObject* edge = world.find(side < 0 ? "Arena/Boundary -z" : "Arena/Boundary +z");
        ASSERT_TRUE(edge);
        // The boundary's centre lies 0.15 outside the floor's edge, at z = ±3.15; the floor is 6
        // deep, so its edges are at ±3.
        EXPECT_NEAR(edge->position().z - side * 0.15f, side * 3, 1e-4f) << "its inner face on the floor's edge";
        EXPECT_NEAR(edge->localScale().x, 200, 1e-4f);
    }
    auto players = world.findWithTag("Player");
    ASSERT_EQ(players.size(), 1u);
    EXPECT_TRUE(players[0]->get<BrawlTarget>());
    EXPECT_NEAR(players[0]->position().x, 0, 0.05f);
}

TEST_F(ArenaFixture, EnemiesStandOnAlternatingSidesInFiveLanes) {
    makeArena(23);
    world.frame(0.02f);
    auto made = enemies();
    ASSERT_EQ(made.size(), 23u);
    struct Case { int i; float x, z; };
    // Counted from 0, even enemies stand at positive x and odd ones at negative x, 1.5 + 0.35 * (i
    // / 2) from the middle in whole-number division, in lane z = -2.4 + 1.2 * (i % 5). For i = 22
    // that gives 1.5 + 0.35 * 11 = 5.35 and z = 0. Side and lane repeat together after ten
    // enemies, which leaves 5 * 0.35 = 1.75 between neighbours.
    for (const Case& c : {Case{0, 1.5f, -2.4f}, Case{1, -1.5f, -1.2f}, Case{2, 1.85f, 0}, Case{3, -1.85f, 1.2f},
                          Case{4, 2.2f, 2.4f}, Case{5, -2.2f, -2.4f}, Case{10, 3.25f, -2.4f}, Case{22, 5.35f, 0}}) {
        sb::SceneObject* e = world.find("Capsule " + std::to_string(c.i + 1));
        ASSERT_TRUE(e) << c.i;
        EXPECT_NEAR(e->position().x, c.x, 0.01f) << c.i;
        EXPECT_NEAR(e->position().z, c.z, 0.01f) << c.i;
        EXPECT_NEAR(e->position().y, 0, 0.01f) << c.i;
    }
    // Neighbours in one lane on one side never start inside each other (capsules 0.7 wide).
    EXPECT_NEAR(world.find("Capsule 11")->position().x - world.find("Capsule 1")->position().x, 1.75f, 0.01f);
}

TEST_F(ArenaFixture, TheManagerDealsThreeAttackersAMomentAfterTheCrowdStarts) {
    makeArena(7);
    // Fifteen frames give the manager time to deal out tactics; with three of them attacking, the
    // other 7 - 3 = 4 hover at medium distance.
    world.runSeconds(0.3f, 0.02f);
    auto crowd = enemies();
    ASSERT_EQ(crowd.size(), 7u);
    auto engaged = std::count_if(crowd.begin(), crowd.end(), [](EnemyAI* e) { return e->enemyTactic == ENEMYTACTIC::ENGAGE; });
    auto hovering = std::count_if(crowd.begin(), crowd.end(),
                                  [](EnemyAI* e) { return e->enemyTactic == ENEMYTACTIC::KEEPMEDIUMDISTANCE; });
    EXPECT_EQ(engaged, 3);
    EXPECT_EQ(hovering, 4);
    for (EnemyAI* e : crowd) EXPECT_EQ(e->target.get(), world.findWithTag("Player")[0]) << e->object().name();
}

TEST_F(ArenaFixture, CommandLineChoicesReplaceTheArenasOwnAndABenchmarkTargetKeepsQuiet) {
    std::string error;
    // The choices belong to the world and are set before the arena's first frame: the count 4 wins
    // over the 9 given to makeArena, and the quiet flag turns the template's strikeInterval of 0.9
    // into 0.
    ASSERT_TRUE(takeArenaChoices(world, "", 4, true, error)) << error;
    ArenaChoices::of(world).enemy = sb::Resources::load<sb::ObjectTemplate>("Enemies/Other");
    makeArena(9);
    world.frame(0.02f);
    auto crowd = enemies();
    ASSERT_EQ(crowd.size(), 4u);
    EXPECT_TRUE(world.find("Other 4"));
    auto* target = world.findWithTag("Player")[0]->get<BrawlTarget>();
    EXPECT_EQ(target->strikeInterval, 0) << "a timed run compares with targets that never fight back";
    EXPECT_FALSE(target->logHits);
}

TEST_F(ArenaFixture, AnArenaWithoutAnEnemyTemplateSaysSoAndBuildsTheRest) {
    // Cleared after makeArena but before the first frame, so the arena finds the template missing
    // when it builds.
    makeArena(5)->enemyTemplate = {};
    world.frame(0.02f);
    EXPECT_TRUE(enemies().empty());
    EXPECT_TRUE(world.find("Arena/Floor 1"));
    bool said = std::any_of(log.lines().begin(), log.lines().end(), [](const sb::LogLine& l) {
        return l.level == sb::LogLevel::Error && l.text.find("BrawlArena on 'Arena': no enemyTemplate") != std::string::npos;
    });
    EXPECT_TRUE(said);
}

// Something an attack can reach that only counts what reached it.
struct Punchbag : sb::Component, IDamagable {
    std::vector<DamageObject> hits;
    template <class Visit> void fields(Visit&) {}
    void Hit(const DamageObject& d) override { hits.push_back(d); }
};
[[maybe_unused]] static const auto punchbagType = sb::registerComponent<Punchbag>("TestPunchbag");

TEST_F(ArenaFixture, TheTargetStrikesTheNearestEnemyInReachAndKnocksDownEveryThird) {
    sb::SceneObject* t = sb::instantiate(world, *sb::Resources::load<sb::ObjectTemplate>("Target"));
    auto* target = t->get<BrawlTarget>();
    // An interval of 0 stops the target's own strikes, so the three calls below account for each
    // hit counted.
    target->strikeInterval = 0;
    std::vector<Punchbag*> bags;
    // The bags are 1.3, 1.0 and 3.0 away along x with the same z, so the middle one is the nearest
    // and should take all three strikes.
    for (float x : {-1.3f, 1.0f, 3.0f}) {
        sb::SceneObject* o = world.create("Bag");
        o->setLayer("Enemy");
        o->setPosition({x, 0, 0.2f});
        o->add<sb::CapsuleCollider>()->center = {0, 0.9f, 0};
        bags.push_back(o->add<Punchbag>());
    }
    world.frame(0.02f);
    for (int i = 0; i < 3; ++i) target->Strike();
    EXPECT_TRUE(bags[0]->hits.empty()) << "farther than the nearest";
    EXPECT_TRUE(bags[2]->hits.empty()) << "out of reach";
    ASSERT_EQ(bags[1]->hits.size(), 3u);
    EXPECT_FALSE(bags[1]->hits[0].knockDown);
    EXPECT_FALSE(bags[1]->hits[1].knockDown);
    EXPECT_TRUE(bags[1]->hits[2].knockDown);
    EXPECT_EQ(bags[1]->hits[0].inflictor.get(), t);
    EXPECT_EQ(bags[1]->hits[0].damage, target->strikeDamage);

    // The blow names the bag's object as its inflictor; that object's name, the damage and the
    // running count make up the log line. The line appears because logHits is left on here, which
    // a quiet arena run switches off.
    DamageObject blow(3, &bags[1]->object());
    target->Hit(blow);
    EXPECT_EQ(target->hitsTaken, 1);
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                            [](const sb::LogLine& l) { return l.text == "Target: hit by Bag for 3, hit 1"; }));
}

}  // namespace
