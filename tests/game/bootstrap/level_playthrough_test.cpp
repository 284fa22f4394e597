#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/active_device.h"
#include "engine/physics/collider.h"
#include "game/bootstrap/game_manager.h"
#include "game/enemies/enemy_wave_system.h"
#include "game/enemies/kill_box.h"
#include "game/frame/global_game_settings.h"
#include "game/units/health_system.h"
#include "game/units/player_combat.h"
#include "tests/game/frame/input_test_support.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLevels = 20;
constexpr int kLastUnlockable = 14;  // the level selection's last id

// The shipped game scene on one level, played from inside: the player's blows are the
// real ones (an attack record of the player, its hit box, the enemy's Hit), only the
// walking up to each enemy is a quick glide put in its place.
struct Playthrough {
    sb::World world;
    inputtest::Feed& feed = inputtest::attachFeed(world);
    sb::SceneObject* player = nullptr;
    PlayerCombat* combat = nullptr;
    EnemyWaveSystem* waves = nullptr;
    std::vector<const sb::BoxCollider*> pits;  // the kill boxes' volumes

    explicit Playthrough(int levelId) {
        sb::ActiveDevice::install(world, sb::InputDevice::Keyboard);
        GlobalGameSettings::of(world).currentLevelId = levelId;
        EXPECT_TRUE(sb::SceneManager::of(world).loadSceneNow("01_Game"));
        frames(2);
        auto players = world.findWithTag("Player");
        if (players.size() == 1) player = players[0];
        combat = player ? player->get<PlayerCombat>() : nullptr;
        waves = world.findActive<EnemyWaveSystem>();
        for (KillBox* k : world.findAllActive<KillBox>()) pits.push_back(k->object().get<sb::BoxCollider>());
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(kFrame);
    }

    bool overPit(float x) const {
        for (const sb::BoxCollider* b : pits) {
            const float half = b->size.get().x * b->object().lossyScale().x / 2 + 0.6f;
            if (std::fabs(x - b->object().position().x) < half) return true;
        }
        return false;
    }

    // Carries the player to `to` a quarter unit a frame, so what it passes (the floor
    // triggers of a road that tiles ahead) sees it pass.
    void carryTo(sb::Vec3 to) {
        for (int f = 0; f < 60 * 20; ++f) {
            const sb::Vec3 at = player->position(), d = to - at;
            const float length = std::sqrt(d.x * d.x + d.z * d.z);
            if (length <= 0.25f) break;
            player->setPosition({at.x + d.x / length * 0.25f, to.y, at.z + d.z / length * 0.25f});
            frames(1);
        }
        player->setPosition(to);
    }

    std::vector<sb::SceneObject*> standing(const EnemyWave& wave) const {
        std::vector<sb::SceneObject*> out;
        for (const sb::ObjectRef& e : wave.EnemyList)
            if (sb::SceneObject* o = e.get(); o && o->activeInHierarchy()) out.push_back(o);
        return out;
    }

    // Steps up to each enemy of the current wave in turn and punches it until the wave is
    // beaten. Answers the number of enemies the wave had.
    int beatWave(double seconds) {
        const int wave = waves->currentWave;
        const size_t enemies = waves->EnemyWaves[size_t(wave)].EnemyList.size();
        for (int f = 0; f < int(seconds * 60) && waves->currentWave == wave; f += 12) {
            auto left = standing(waves->EnemyWaves[size_t(wave)]);
            if (left.empty()) {
                frames(12);
                continue;
            }
            const sb::Vec3 e = left.front()->position();
            // Beside it on the side the player came from, unless that is over a pit.
            const float side = overPit(e.x + 0.85f) ? -1.0f : 1.0f;
            carryTo({e.x + 0.85f * side, std::max(e.y, 0.05f), e.z});
            combat->TurnToDir(side > 0 ? DIRECTION::Right : DIRECTION::Left);
            combat->doAttack(combat->PunchCombo[0], UNITSTATE::PUNCH, "Punch");
            combat->CheckForHit();
            frames(12);
        }
        return int(enemies);
    }

    // Walks from a little before the cleared wave's area into it, as a player would.
    bool walkInto(const sb::BoxCollider& area) {
        const int wave = waves->currentWave;
        carryTo({area.object().position().x + 1.5f, 0.05f, 0.2f});
        frames(2);
        feed.down(sb::Key::RightArrow);
        bool started = false;
        for (int f = 0; f < 60 * 4 && !started; ++f) {
            frames(1);
            started = !standing(waves->EnemyWaves[size_t(wave)]).empty();
        }
        feed.up(sb::Key::RightArrow);
        frames(2);
        return started;
    }

    bool shown(const char* screen) const {
        const sb::SceneObject* s = world.find(screen);
        return s && s->activeInHierarchy();
    }
};

struct LevelPlaythrough : testing::TestWithParam<int> {
    void SetUp() override { sb::Preferences::get().deleteAll(); }
    void TearDown() override { sb::Preferences::get().deleteAll(); }
};

// Every level is won by beating its waves one after the other and walking on into each
// next area: 200 coins a kill, the level-complete screen, and the next level unlocked
// (never past the level selection's last).
TEST_P(LevelPlaythrough, IsWonByBeatingEachWaveAndWalkingIntoTheNextArea) {
    const int id = GetParam();
    sb::Random::seed(uint64_t(id) + 1);
    const int unlocked = std::min(id, kLastUnlockable - 1);
    sb::Preferences::get().setInt("LevelsUnlocked", unlocked);
    sb::LogCapture log;
    Playthrough p(id);
    ASSERT_NE(p.combat, nullptr);
    ASSERT_NE(p.waves, nullptr);
    ASSERT_FALSE(p.waves->EnemyWaves.empty());
    // The test is about the level's course; the fighter is not to fall on the way.
    p.player->get<HealthSystem>()->invulnerable = true;

    int kills = 0;
    const int count = int(p.waves->EnemyWaves.size());
    for (int w = 0; w < count; ++w) {
        SCOPED_TRACE(testing::Message() << "wave " << w + 1 << " of " << count);
        ASSERT_EQ(p.waves->currentWave, w);
        kills += p.beatWave(60);
        ASSERT_EQ(p.waves->currentWave, w + 1) << "the wave was not beaten";
        EXPECT_EQ(sb::Preferences::get().getInt("Coins"), 200 * kills);
        if (w + 1 < count) {
            const sb::BoxCollider* area = p.waves->EnemyWaves[size_t(w)].AreaCollider.get();
            ASSERT_NE(area, nullptr);
            ASSERT_TRUE(p.walkInto(*area)) << "walking into the area did not start the next wave";
        }
    }
    for (int f = 0; f < 60 * 12 && !p.shown("UI/LevelComplete"); ++f) p.frames(1);
    EXPECT_TRUE(p.shown("UI/LevelComplete"));
    EXPECT_FALSE(p.shown("UI/GameOver"));
    EXPECT_EQ(sb::Preferences::get().getInt("Coins"), 200 * kills);
    EXPECT_EQ(sb::Preferences::get().getInt("LevelsUnlocked"), unlocked + 1);
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelPlaythrough, testing::Range(0, kLevels),
                         [](const testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param + 1); });

// A fighter who does nothing on the hardest level is beaten: the game-over screen, and
// no progress recorded.
TEST(LevelLost, APlayerWhoDoesNothingOnTheLastLevelEndsOnTheGameOverScreen) {
    sb::Preferences::get().deleteAll();
    sb::Preferences::get().setInt("LevelsUnlocked", 5);
    sb::Random::seed(7);
    Playthrough p(kLevels - 1);
    ASSERT_NE(p.combat, nullptr);
    for (int f = 0; f < 60 * 90 && !p.shown("UI/GameOver"); ++f) p.frames(1);
    EXPECT_TRUE(p.combat->isDead);
    EXPECT_TRUE(p.shown("UI/GameOver"));
    EXPECT_FALSE(p.shown("UI/LevelComplete"));
    EXPECT_EQ(p.waves->currentWave, 0);
    EXPECT_EQ(sb::Preferences::get().getInt("LevelsUnlocked"), 5);
    sb::Preferences::get().deleteAll();
}

}  // namespace
