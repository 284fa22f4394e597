// The HUD's notices and coin read-out, driven by the events of real enemies and of the
// player's combat.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/enemies/enemy_actions.h"
#include "game/ui/hud_manager.h"
#include "game/units/player_combat.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace {

// SetUp builds one HUD object with the manager on it and the four texts as its children, so hiding
// the HUD hides the texts with it. The log is captured from before the build, which lets a test
// also catch errors raised while the manager starts.
class HUDManagerTest : public sbtest::EnemyFixture {
protected:
    sb::LogCapture log;
    sb::SceneObject* hud = nullptr;
    HUDManager* manager = nullptr;
    sb::SceneObject *knockDown = nullptr, *defeated = nullptr, *hit = nullptr;
    sb::ui::Text* coins = nullptr;

    void SetUp() override {
        EnemyFixture::SetUp();
        // Preferences are shared by the whole process, so a coin count left by another test is
        // removed before the manager starts and reads it.
        sb::Preferences::get().deleteKey("Coins");
        // The manager looks at its text fields when it starts. The scope holds that start back
        // until the fields below are filled; added outside a scope, as in the last test, it
        // reports them missing at once.
        sb::World::BuildScope build(world);
        hud = world.create("HUD");
        manager = hud->add<HUDManager>();
        knockDown = world.create("KnockDownText", hud);
        defeated = world.create("DefeatedText", hud);
        hit = world.create("HitText", hud);
        coins = world.create("Coins", hud)->add<sb::ui::Text>();
        manager->knockDownText = knockDown;
        manager->defeatedText = defeated;
        manager->hitText = hit->add<sb::ui::Text>();
        manager->coinsTextGame = coins;
    }
    void TearDown() override { sb::Preferences::get().deleteKey("Coins"); }

    // Switching the HUD off and on makes the manager go through its hide and show steps, which put
    // the notices out and read the coins afresh.
    void showHUDAgain() {
        hud->setActive(false);
        hud->setActive(true);
    }
};

struct NoticeCase {
    const char* name;
    // Both the name compared with each notice object and the path looked up under the HUD, so it
    // must match the names given in SetUp.
    const char* shown;                                           // the notice's object
    std::function<void(HUDManagerTest&, sb::World&)> cause;
};

// Every notice comes from its own event, is on at once and goes off 1.3 s later.
TEST_F(HUDManagerTest, EachNoticeShowsOnItsEventForOnePointThreeSeconds) {
    const NoticeCase cases[] = {
        {"an enemy knocked down", "KnockDownText",
         [](HUDManagerTest& t, sb::World&) {
             t.makeTarget({-1, 0, 0});
             EnemyAI* enemy = t.makeEnemy({0, 0, 0});
             t.steps(2);
             DamageObject d = t.blow(1, t.targetObject);
             // The knock-down flag is what this case is about: the blow goes through the enemy's
             // own Hit, so the notice depends on the enemy raising its event.
             d.knockDown = true;
             enemy->Hit(d);
         }},
        {"a combo hit", "HitText", [](HUDManagerTest&, sb::World& w) { PlayerCombat::OnComboHit(w).raise("Hit3"); }},
        {"the player defeated", "DefeatedText",
         [](HUDManagerTest&, sb::World& w) { PlayerCombat::OnPlayerDefeated(w).raise(nullptr); }},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.name);
        showHUDAgain();
        for (sb::SceneObject* o : {knockDown, defeated, hit}) ASSERT_FALSE(o->activeSelf()) << o->name();
        c.cause(*this, world);
        // Checks all three at once: the notice named by the case must be on and the other two off,
        // so an event wired to the wrong text fails here.
        for (sb::SceneObject* o : {knockDown, defeated, hit}) EXPECT_EQ(o->activeSelf(), o->name() == c.shown) << o->name();
        // The two waits bracket the 1.3 s: still on at 1.25 s, off by 1.35 s.
        world.runSeconds(1.25f);
        EXPECT_TRUE(hud->find(c.shown)->activeSelf());
        world.runSeconds(0.1f);
        EXPECT_FALSE(hud->find(c.shown)->activeSelf());
    }
    // The text is still there after its notice went off and after the defeat case that followed,
    // since hiding a notice does not clear it.
    EXPECT_EQ(manager->hitText->text(), "Hit3");  // the combo's whole text
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(HUDManagerTest, ASecondNoticeWithinItsTimeDoesNotKeepItLonger) {
    manager->EnableText(knockDown);
    world.runSeconds(0.6f);
    manager->EnableText(knockDown);
    // Now 1.25 s after the first call, just inside its 1.3 s.
    world.runSeconds(0.65f);
    EXPECT_TRUE(knockDown->activeSelf());
    world.runSeconds(0.1f);  // 1.35 s after the first call, 0.75 s after the second
    EXPECT_FALSE(knockDown->activeSelf());
    // The second call's own time ends at 0.6 + 1.3 = 1.9 s; this runs to 2.35 s, past that end.
    world.runSeconds(1.0f);
    EXPECT_FALSE(knockDown->activeSelf());  // the second routine ending changes nothing
}

TEST_F(HUDManagerTest, NoticesWaitGameTimeSoAPauseHoldsThem) {
    manager->EnableText(defeated);
    // With a time scale of 0 the three seconds of frames add no game time, so the notice still has
    // its full 1.3 s to go when the scale returns to 1.
    world.time().timeScale = 0;
    world.runSeconds(3.0f);
    EXPECT_TRUE(defeated->activeSelf());
    world.time().timeScale = 1;
    world.runSeconds(1.35f);
    EXPECT_FALSE(defeated->activeSelf());
}

TEST_F(HUDManagerTest, HidingTheHUDWhileTheComboCounterShowsDoesNotLeaveItOn) {
    PlayerCombat::OnComboHit(world).raise("Hit2");
    world.runSeconds(0.5f);
    showHUDAgain();  // the pause screen came and went
    EXPECT_FALSE(hit->activeSelf());
    // The notice had 0.8 s left when the HUD was hidden; two seconds cover that remainder, so a
    // leftover wait would show itself here.
    world.runSeconds(2.0f);
    EXPECT_FALSE(hit->activeSelf());
}

TEST_F(HUDManagerTest, AHiddenHUDShowsNoNoticeForEventsMeanwhile) {
    hud->setActive(false);
    PlayerCombat::OnComboHit(world).raise("Hit2");
    PlayerCombat::OnPlayerDefeated(world).raise(nullptr);
    hud->setActive(true);
    EXPECT_FALSE(hit->activeSelf());
    EXPECT_FALSE(defeated->activeSelf());
    // A hidden manager does not take the event at all: even the text stays unchanged, rather than
    // being set and merely not shown.
    EXPECT_NE(manager->hitText->text(), "Hit2");
}

TEST_F(HUDManagerTest, TheCoinReadOutIsRefreshedOnlyWhenTheHUDIsShown) {
    EXPECT_EQ(coins->text(), "0");  // no coins stored yet
    sb::Preferences::get().setInt("Coins", 1200);
    world.runSeconds(0.5f);
    EXPECT_EQ(coins->text(), "0");  // earned during play: not yet
    showHUDAgain();
    EXPECT_EQ(coins->text(), "1200");
}

TEST_F(HUDManagerTest, InstanceIsTheWorldsLatestManagerWhileItLives) {
    EXPECT_EQ(HUDManager::instance(world), manager);
    sb::World other;
    EXPECT_EQ(HUDManager::instance(other), nullptr);
    sb::SceneObject* second = world.create("SecondHUD");
    auto* later = second->add<HUDManager>();
    EXPECT_EQ(HUDManager::instance(world), later);
    EXPECT_EQ(HUDManager::instance(other), nullptr);
    // Destroying the latest manager leaves no instance. The fixture's first manager is still
    // alive, but the lookup does not fall back to it.
    world.destroyImmediate(second);
    EXPECT_EQ(HUDManager::instance(world), nullptr);
}

TEST_F(HUDManagerTest, MissingTextsAreReportedOnceAndTheirEventsShowNothing) {
    log.clear();
    // Made outside a build scope, so the manager starts with its four fields still null and
    // reports them before this line returns.
    world.create("BareHUD")->add<HUDManager>();
    ASSERT_EQ(log.errors().size(), 4u);  // one line for each of the four texts
    EXPECT_NE(log.errors()[0].find("BareHUD"), std::string::npos) << log.errors()[0];
    EXPECT_NE(log.errors()[0].find("knockDownText"), std::string::npos) << log.errors()[0];
    log.clear();
    PlayerCombat::OnPlayerDefeated(world).raise(nullptr);
    PlayerCombat::OnComboHit(world).raise("Hit2");
    // Runs past the 1.3 s of a notice, so neither the events nor the end of their wait may log
    // anything for the null texts. The fixture's complete HUD hears the same events.
    world.runSeconds(1.5f);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

}  // namespace
