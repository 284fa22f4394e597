/*
 * Checks how PlayerSpawnPoint brings the player into a level. The template chosen in the world's
 * GlobalGameSettings wins over the spawn point's own default; the new object takes the spawn
 * point's position but keeps the template's rotation. The fixture writes two character templates
 * to temporary content, and the tests load them, add a spawn point, run frames and look for
 * objects tagged "Player". A sound manager left from the menus must be gone afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "game/audio/sound_manager.h"
#include "game/bootstrap/player_spawn_point.h"
#include "game/frame/global_game_settings.h"
#include "tests/engine/core/content_fixture.h"

namespace {

struct PlayerSpawnPointTest : testing::Test {
    sbtest::TempContent content;
    sb::World world;

    void SetUp() override {
        // Turned in the template, to tell its rotation from the spawn point's.
        for (const char* name : {"Default", "Chosen"})
            content.write(std::string("Characters/") + name + ".json",
                          std::string(R"({"type": "template", "root": {"name": ")") + name +
                              R"(", "tag": "Player", "position": [5, 5, 5], "rotation": [0, 90, 0]}})");
    }

    static sb::TemplateRef tmpl(const char* path) {
        // A failed load is reported with its path, but the null still goes back to the caller and
        // the test carries on.
        auto t = sb::Resources::load<sb::ObjectTemplate>(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }

    // Turned the other way from the templates.
    static PlayerSpawnPoint* addSpawnPoint(sb::World& w, sb::TemplateRef defaultPlayer) {
        sb::World::BuildScope build(w);
        sb::SceneObject* o = w.create("PlayerSpawnPoint");
        o->setPosition({-3, 0.5f, 0});
        o->setRotation(sb::Quat::euler(0, -90, 0));
        auto* spawn = o->add<PlayerSpawnPoint>();
        spawn->defaultPlayerPrefab = std::move(defaultPlayer);
        return spawn;
    }
};

TEST_F(PlayerSpawnPointTest, TheChosenCharacterOrElseTheDefaultEntersAtTheSpawnPointTurnedAsItsTemplate) {
    struct Case {
        const char* chosen;
        const char* fallback;
        const char* spawned;
    };
    for (const Case& c : {Case{nullptr, "Characters/Default", "Default"},
                          Case{"Characters/Chosen", "Characters/Default", "Chosen"},
                          Case{"Characters/Chosen", nullptr, "Chosen"}}) {
        SCOPED_TRACE(c.spawned);
        sb::World w;
        // Set before the spawn point exists, so the choice is in place when it spawns. The
        // settings belong to the world, and each case has a new one.
        GlobalGameSettings::of(w).Player1Prefab = c.chosen ? tmpl(c.chosen) : sb::TemplateRef{};
        addSpawnPoint(w, c.fallback ? tmpl(c.fallback) : sb::TemplateRef{});
        w.runFrames(1);
        auto players = w.findWithTag("Player");
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(players[0]->name(), c.spawned);
        EXPECT_EQ(players[0]->position(), (sb::Vec3{-3, 0.5f, 0}));
        // The template's 90 degree turn faces +x, giving 1; the spawn point's -90 would give -1.
        EXPECT_NEAR(players[0]->forward().x, 1, 1e-5f);
    }
}

TEST_F(PlayerSpawnPointTest, WithoutAnyTemplateItAsksForADefaultAndSpawnsNothing) {
    sb::LogCapture log;
    addSpawnPoint(world, {});
    world.runFrames(2);
    EXPECT_TRUE(world.findWithTag("Player").empty());
    // The request must be logged, yet not as an error, as the next line checks.
    EXPECT_TRUE(log.contains("assign a player template to defaultPlayerPrefab"));
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

// The menus' sound manager lives across scene loads until a level starts.
TEST_F(PlayerSpawnPointTest, RemovesTheSoundManagerKeptFromTheMenus) {
    sb::SceneObject* menuSounds = world.create("SoundManager");
    menuSounds->add<SoundManager>();
    // Makes sure the manager is registered first; otherwise the later check for no instance would
    // prove nothing.
    ASSERT_EQ(SoundManager::instance(world).get(), menuSounds->get<SoundManager>());
    addSpawnPoint(world, tmpl("Characters/Default"));
    world.runFrames(2);
    EXPECT_FALSE(SoundManager::instance(world));
    // The whole object has to go, not just its component.
    for (sb::SceneObject* r : world.roots()) EXPECT_NE(r->name(), "SoundManager");
    EXPECT_EQ(world.findWithTag("Player").size(), 1u);
}

}  // namespace
