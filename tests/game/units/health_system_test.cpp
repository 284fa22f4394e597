/*
 * Checks how a unit's health changes and who hears of it: a listener in the fixture records each
 * announced share of health, a component on the unit counts "Death" messages, and the sound
 * player's source shows whether a hit was heard. A table of cases covers damage and healing at the
 * limits, and separate tests cover the first announcement, a missing sound player and a maximum of
 * zero.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/audio/sound_player_fixture.h"
#include "game/units/health_system.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts the "Death" messages its object receives.
struct DeathCounter : sb::Component {
    int deaths = 0;
    template <class Visit> void fields(Visit&) {}
    void Death() { ++deaths; }
};
// Registering the handler under the name "Death" is what lets a message sent by name reach the
// counter.
[[maybe_unused]] const auto deathCounterType =
    sb::registerComponent<DeathCounter>("HealthTestDeathCounter").answers("Death", &DeathCounter::Death);

struct Announcement {
    float percentage;
    sb::SceneObject* go;
};

struct HealthSystemTest : sbtest::SoundPlayerFixture {
    std::shared_ptr<sb::AudioClip> hitClip = sb::test::tone(0.3);
    AudioPlayer* player = nullptr;
    std::vector<Announcement> heard;

    void SetUp() override {
        SoundPlayerFixture::SetUp();
        player = makePlayer({sbtest::soundItem("PlayerHit", {hitClip})});
        // The fixture itself is the key of the subscription, and the listener writes into it.
        // TearDown removes it by the same key before the base fixture is taken down.
        HealthSystem::onHealthChange(world).subscribe([this](float p, sb::SceneObject* go) { heard.push_back({p, go}); }, this);
    }
    void TearDown() override {
        HealthSystem::onHealthChange(world).unsubscribe(this);
        SoundPlayerFixture::TearDown();
    }

    HealthSystem* makeUnit(int maxHp, int currentHp, bool active = true) {
        // The scope holds back the component's start until the fields below are set. Without it
        // the health system would check and announce its default values instead of the ones asked
        // for here.
        sb::World::BuildScope build(world);
        sb::SceneObject* o = world.create("Unit");
        o->setActive(active);
        auto* h = o->add<HealthSystem>();
        h->MaxHp = maxHp;
        h->CurrentHp = currentHp;
        o->add<DeathCounter>();
        return h;
    }
    size_t hitsSounded() const { return player->source->playingClips().size(); }
};

enum class Op { Substract, Add };

struct HealthCase {
    const char* what;
    int currentHp;  // of 20
    bool invulnerable;
    Op op;
    int amount;
    int expectedHp;
    float expectedAnnouncement;
    bool sounds;
    int deaths;
};
// Lets the test framework name a failing case by its description.
void PrintTo(const HealthCase& c, std::ostream* os) { *os << c.what; }

class HealthSystemChange : public HealthSystemTest, public testing::WithParamInterface<HealthCase> {};

TEST_P(HealthSystemChange, ClampsAnnouncesAndSendsDeathAtZero) {
    const HealthCase& c = GetParam();
    HealthSystem* h = makeUnit(20, c.currentHp);
    h->invulnerable = c.invulnerable;
    world.frame(kFrame);
    // The frame before this announced the starting health. Dropping that entry leaves exactly the
    // announcement of the change to be counted.
    heard.clear();

    if (c.op == Op::Substract)
        h->SubstractHealth(c.amount);
    else
        h->AddHealth(c.amount);

    EXPECT_EQ(h->CurrentHp, c.expectedHp);
    // One announcement is due even when the health stays as it was, as for the invulnerable unit
    // or an amount of 0.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0].percentage, c.expectedAnnouncement);
    EXPECT_EQ(heard[0].go, &h->object());
    EXPECT_EQ(hitsSounded(), c.sounds ? 1u : 0u);
    if (c.sounds) {
        EXPECT_EQ(player->source->playingClips()[0].get(), hitClip.get());
    }
    EXPECT_EQ(h->get<DeathCounter>()->deaths, c.deaths);
}

// Results are held between 0 and 20: damage of -15 on 10 would give 25 and ends at 20, announced
// as 1. The sound and the message follow the method called, not the direction of the change. That
// healing damage still sounds, while healing by -10 takes 3 down to 0 in silence and without a
// death.
INSTANTIATE_TEST_SUITE_P(
    , HealthSystemChange,
    testing::Values(HealthCase{"lethal hit", 5, false, Op::Substract, 8, 0, 0, true, 1},
                    HealthCase{"hit that leaves some", 15, false, Op::Substract, 5, 10, 0.5f, true, 0},
                    HealthCase{"hit on the dead sends death again", 0, false, Op::Substract, 3, 0, 0, true, 1},
                    HealthCase{"invulnerable", 12, true, Op::Substract, 100, 12, 0.6f, false, 0},
                    HealthCase{"negative damage heals", 10, false, Op::Substract, -15, 20, 1, true, 0},
                    HealthCase{"heal to the top", 18, false, Op::Add, 5, 20, 1, false, 0},
                    HealthCase{"heal the dead", 0, false, Op::Add, 5, 5, 0.25f, false, 0},
                    HealthCase{"negative heal harms without death", 3, false, Op::Add, -10, 0, 0, false, 0},
                    HealthCase{"nothing added", 10, false, Op::Add, 0, 10, 0.5f, false, 0}));

TEST_F(HealthSystemTest, AnnouncesTheStartingHealthWhenFirstActive) {
    // Made inactive, the unit stays silent through three frames and announces 15 / 20 = 0.75 once
    // it is switched on.
    HealthSystem* h = makeUnit(20, 15, false);
    world.runFrames(3, kFrame);
    EXPECT_TRUE(heard.empty());
    h->object().setActive(true);
    world.frame(kFrame);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0].percentage, 0.75f);
    EXPECT_EQ(heard[0].go, &h->object());

    h->object().setActive(false);
    h->object().setActive(true);
    world.runFrames(3, kFrame);
    // Switching the unit off and on again adds nothing, so the starting health is announced once
    // in its life.
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(HealthSystemTest, WorksWithoutASoundPlayer) {
    world.destroy(&player->object());
    // The frame completes the removal, so the unit made next never meets the sound player.
    world.frame(kFrame);
    HealthSystem* h = makeUnit(20, 4);
    world.frame(kFrame);
    sb::LogCapture log;
    h->SubstractHealth(4);
    EXPECT_EQ(h->CurrentHp, 0);
    EXPECT_EQ(h->get<DeathCounter>()->deaths, 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(HealthSystemTest, MaxHpOfZeroIsReportedAndKeepsAnnouncementsFinite) {
    sb::LogCapture log;
    HealthSystem* h = makeUnit(0, 0);
    // The complaint comes as soon as the unit is built, before any frame has run.
    EXPECT_TRUE(log.containsError("HealthSystem on 'Unit': MaxHp must be above 0, not 0"));
    world.frame(kFrame);
    h->AddHealth(3);
    ASSERT_FALSE(heard.empty());
    // Dividing by a maximum of 0 would give no finite number, so a share of 1 is announced in its
    // place.
    EXPECT_FLOAT_EQ(heard.back().percentage, 1);
}

}  // namespace
