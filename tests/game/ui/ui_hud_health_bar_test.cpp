// The HUD's two health bars fed by the health of real units: the player's bar follows
// the player alone, the enemy bar whichever enemy was hit last.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/frame/player_options.h"
#include "game/ui/ui_hud_health_bar.h"
#include "game/units/health_system.h"
#include "tests/engine/core/content_fixture.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace {

// A normal speed of 0.8 differs from the world's starting 1.0, so a test can tell play that was
// resumed through the settings from play that was never paused.
struct BarContent : sbtest::TempContent {
    BarContent() { write("GameSettings.json", R"({"type": "GameSettings", "fields": {"timeScale": 0.8}})"); }
};

// A health bar with the parts the tests read. Whether it is shown is asked of the slider's object,
// because hiding a bar switches that off and not the object holding the component.
struct Bar {
    UIHUDHealthBar* bar = nullptr;
    sb::ui::Slider* slider = nullptr;
    sb::ui::Text* name = nullptr;
    bool shown() const { return slider->object().activeSelf(); }
};

class HealthBarTest : public sbtest::EnemyFixture {
protected:
    BarContent content;
    sb::LogCapture log;
    HealthSystem* player = nullptr;
    Bar playerBar, enemyBar;
    sb::ui::Image* portrait = nullptr;
    sb::SceneObject* videoPanel = nullptr;

    // The base fixture goes first and makeTarget() creates targetObject, which then gets the
    // health and name of the player. Only the player's bar receives a portrait and a video panel;
    // the enemy bar has neither.
    void SetUp() override {
        EnemyFixture::SetUp();
        makeTarget({-1, 0, 0});
        player = targetObject->add<HealthSystem>();
        player->MaxHp = player->CurrentHp = 100;
        player->PlayerName = "Kai";
        player->HUDPortrait = sb::AssetRef<sb::ui::Sprite>(std::make_shared<sb::ui::Sprite>());
        sb::World::BuildScope build(world);
        sb::SceneObject* hud = world.create("HUD");
        playerBar = makeBar(hud, "PlayerBar", true);
        enemyBar = makeBar(hud, "EnemyBar", false);
        portrait = world.create("Portrait", &playerBar.bar->object())->add<sb::ui::Image>();
        playerBar.bar->playerPortrait = portrait;
        videoPanel = world.create("WatchVideoPanel", hud);
        videoPanel->setActive(false);
        playerBar.bar->watchVideoPanel = videoPanel;
    }

    // Expects the caller to hold a build scope open, since isPlayer and the references are set
    // after the component is added. The full slider and the placeholder name are there to be
    // noticed if the bar fails to change them, or changes them when it should not.
    Bar makeBar(sb::SceneObject* hud, const char* name, bool isPlayer) {
        Bar b;
        b.bar = world.create(name, hud)->add<UIHUDHealthBar>();
        b.bar->isPlayer = isPlayer;
        b.slider = world.create("Health", &b.bar->object())->add<sb::ui::Slider>();
        b.slider->setValue(1);
        b.name = world.create("Name", &b.bar->object())->add<sb::ui::Text>();
        b.name->setText("as the content has it");
        b.bar->HpSlider = b.slider;
        b.bar->nameField = b.name;
        return b;
    }

    // Makes an enemy with the given name and health whose AI is off, so the health a test computes
    // depends only on its own blows.
    EnemyAI* enemy(const char* name, sb::Vec3 at, int hp = 10) {
        EnemyAI* e = makeEnemy(at, {.hp = hp});
        e->enemyName = name;
        e->enableAI = false;  // stands and takes the blows
        return e;
    }
    // Goes through the enemy's own Hit() with the player as the source, so the bar is fed by a
    // real blow and not by a value set by hand.
    void punch(EnemyAI* e, int damage) { e->Hit(blow(damage, targetObject)); }
};

TEST_F(HealthBarTest, ThePlayerBarShowsThePlayersPortraitNameAndHealthAndTheEnemyBarStartsHidden) {
    enemyBar.slider->object().setActive(true);  // whatever the content left showing
    steps(2);
    EXPECT_EQ(portrait->overrideSprite(), player->HUDPortrait.get());
    EXPECT_EQ(playerBar.name->text(), "Kai");
    EXPECT_FLOAT_EQ(playerBar.slider->value(), 1.0f);
    EXPECT_FALSE(enemyBar.shown());
    EXPECT_EQ(enemyBar.name->text(), "");
    // 100 less 30 gives 0.7, and no step is run before the check, so the bar must react to the
    // health event itself and not wait for an update.
    player->SubstractHealth(30);
    EXPECT_FLOAT_EQ(playerBar.slider->value(), 0.7f);  // within the frame of the damage
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

// The player is destroyed before this second bar is built, so the bar finds nobody to copy a
// portrait or name from. A reward then has no health to add, but must still close the panel and
// resume the game.
TEST_F(HealthBarTest, WithoutAPlayerThePortraitAndNameStayAsTheContentSetThemAndARewardOnlyResumes) {
    world.destroyImmediate(targetObject);
    Bar lone;
    sb::ui::Image* picture = nullptr;
    {
        sb::World::BuildScope build(world);
        lone = makeBar(world.create("OtherHUD"), "PlayerBar", true);
        picture = world.create("Portrait", &lone.bar->object())->add<sb::ui::Image>();
        lone.bar->playerPortrait = picture;
        lone.bar->watchVideoPanel = videoPanel;
    }
    steps(2);
    EXPECT_EQ(picture->overrideSprite(), nullptr);
    EXPECT_EQ(lone.name->text(), "as the content has it");
    lone.bar->EnableWatchVideoPanel();
    lone.bar->RewardUser();
    EXPECT_FALSE(videoPanel->activeSelf());
    // Opening the panel had stopped time, so 0.8 shows that the reward path restored the speed
    // even with no player.
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.8f);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

// The bar must not cling to the player it first met. The newcomer is known by its tag, and one
// step lets its start run and announce its health.
TEST_F(HealthBarTest, APlayerMadeLaterBringsItsOwnPortraitAndName) {
    steps(2);
    world.destroyImmediate(targetObject);  // the scene is left; the interface stays
    sb::SceneObject* next = world.create("Player2");
    next->setTag("Player");
    auto* health = next->add<HealthSystem>();
    health->PlayerName = "Mara";
    health->HUDPortrait = sb::AssetRef<sb::ui::Sprite>(std::make_shared<sb::ui::Sprite>());
    steps(1);  // its start announces its health
    EXPECT_EQ(playerBar.name->text(), "Mara");
    EXPECT_EQ(portrait->overrideSprite(), health->HUDPortrait.get());
}

// Values are health left over each enemy's own maximum: Vince 6 of 10, Rico 15 of 20, then Vince 5
// of 10. Name and value have to switch together, or one enemy's name would stand beside another's
// health.
TEST_F(HealthBarTest, TheEnemyBarFollowsTheLastEnemyHit) {
    EnemyAI* vince = enemy("Vince", {1, 0, 0}, 10);
    EnemyAI* rico = enemy("Rico", {1.5f, 0, 1}, 20);
    steps(2);
    punch(vince, 4);
    EXPECT_TRUE(enemyBar.shown());
    EXPECT_EQ(enemyBar.name->text(), "Vince");
    EXPECT_FLOAT_EQ(enemyBar.slider->value(), 0.6f);
    punch(rico, 5);
    EXPECT_EQ(enemyBar.name->text(), "Rico");
    EXPECT_FLOAT_EQ(enemyBar.slider->value(), 0.75f);
    seconds(1.0f);
    punch(vince, 1);
    EXPECT_EQ(enemyBar.name->text(), "Vince");
    EXPECT_FLOAT_EQ(enemyBar.slider->value(), 0.5f);
}

// The two seconds count from Vince's death. Rico's hit one second later takes over the bar but
// neither cancels nor restarts the countdown: at 1.96 seconds the bar is still there, at 2.04 it
// is gone.
TEST_F(HealthBarTest, TheEnemyBarHidesTwoSecondsAfterADeathEvenWhenAnotherEnemyWasHitMeanwhile) {
    EnemyAI* vince = enemy("Vince", {1, 0, 0}, 10);
    EnemyAI* rico = enemy("Rico", {1.5f, 0, 1}, 20);
    steps(2);
    punch(vince, 10);
    EXPECT_TRUE(enemyBar.shown());
    EXPECT_FLOAT_EQ(enemyBar.slider->value(), 0.0f);
    seconds(1.0f);
    punch(rico, 5);
    EXPECT_EQ(enemyBar.name->text(), "Rico");
    EXPECT_TRUE(enemyBar.shown());
    seconds(0.96f);
    EXPECT_TRUE(enemyBar.shown());
    seconds(0.08f);  // 2 s after the death
    EXPECT_FALSE(enemyBar.shown());
    EXPECT_EQ(enemyBar.name->text(), "");
    // The hiding is not final; Rico is still alive, and a new hit both shows the bar and fills in
    // his name again.
    punch(rico, 5);  // the next hit brings it back
    EXPECT_TRUE(enemyBar.shown());
    EXPECT_EQ(enemyBar.name->text(), "Rico");
}

// A unit's tag and which of the two bars should respond to its damage.
struct UnitCase {
    const char* tag;
    bool playerBarMoves, enemyBarMoves;
};

TEST_F(HealthBarTest, EachBarReactsToItsOwnKindOfUnitOnly) {
    const UnitCase cases[] = {{"Player", true, false}, {"Enemy", false, true}, {"Untagged", false, false}};
    steps(2);
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.tag);
        // Both sliders go back to full and the enemy bar is hidden, so any change seen below comes
        // from this case's unit. Its 6 damage out of 10 would bring a bar that listens down to
        // 0.4.
        playerBar.slider->setValue(1);
        enemyBar.slider->setValue(1);
        enemyBar.bar->HideOnDestroy();
        sb::SceneObject* unit = world.create(std::string("Unit") + c.tag);
        unit->setTag(c.tag);
        auto* health = unit->add<HealthSystem>();
        health->MaxHp = health->CurrentHp = 10;
        health->SubstractHealth(6);
        EXPECT_EQ(playerBar.slider->value() < 1, c.playerBarMoves);
        EXPECT_EQ(enemyBar.shown(), c.enemyBarMoves);
        EXPECT_EQ(enemyBar.slider->value() < 1, c.enemyBarMoves);
        // Removed at once, so that no earlier unit is left in the world for the next case.
        world.destroyImmediate(unit);
    }
}

// 60 damage leaves 40 of 100, below half. The speed is still exactly 1.0 and not the settings'
// 0.8, which shows that the game was neither paused nor resumed.
TEST_F(HealthBarTest, BelowHalfHealthWithNoVideoReadyNoOfferOpensAndPlayGoesOn) {
    steps(2);
    player->SubstractHealth(60);
    seconds(1.5f);
    EXPECT_FALSE(playerBar.bar->isRewardedPanelShown);
    EXPECT_FALSE(videoPanel->activeSelf());
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
    // The watch button with nothing ready leaves the offer as it was.
    playerBar.bar->EnableWatchVideoPanel();
    // The offer was opened by hand just before, which paused the game. With no video to play, the
    // button must neither close the panel nor let time run.
    playerBar.bar->WatchRewardedVide();
    EXPECT_TRUE(videoPanel->activeSelf());
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.0f);
    playerBar.bar->CloseWatchVideoPanel();
    EXPECT_FALSE(videoPanel->activeSelf());
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.8f);  // the settings asset's normal speed
}

struct RewardCase {
    int maxHp, hpBefore, hpAfter;
};

// The reward is 100 health, capped at the maximum: 40 of 100 becomes 100, while 40 of 250 becomes
// 140 and the slider reads 0.56. A player already full stays at 100 but still gets the panel
// closed and the game resumed.
TEST_F(HealthBarTest, RewardUserResumesClosesTheOfferAndAddsAHundredHealthUpToTheMaximum) {
    const RewardCase cases[] = {{100, 100, 100}, {100, 40, 100}, {250, 40, 140}};
    steps(2);
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.hpBefore) + " of " + std::to_string(c.maxHp));
        player->MaxHp = c.maxHp;
        // Written straight to the field, so no health event is raised here. The slider value
        // checked below therefore has to come from the reward.
        player->CurrentHp = c.hpBefore;
        playerBar.bar->EnableWatchVideoPanel();
        playerBar.bar->RewardUser();
        EXPECT_EQ(player->CurrentHp, c.hpAfter);
        EXPECT_FLOAT_EQ(playerBar.slider->value(), float(c.hpAfter) / float(c.maxHp));
        EXPECT_FALSE(videoPanel->activeSelf());
        EXPECT_FLOAT_EQ(world.time().timeScale, 0.8f);
    }
}

// A video result with the log line it should produce, whether that line is an error, and whether
// health is granted.
struct ResultCase {
    ShowResult result;
    const char* line;
    bool error, rewarded;
};

// A skipped or failed video leaves health at 30, the panel open and the game paused, so the player
// can still decide. A finished one adds 100, capped at 100, and resumes.
TEST_F(HealthBarTest, OnlyAFinishedVideoGrantsTheReward) {
    const ResultCase cases[] = {
        {ShowResult::Finished, "The ad was successfully shown.", false, true},
        {ShowResult::Skipped, "The ad was skipped before reaching the end.", false, false},
        {ShowResult::Failed, "The ad failed to be shown.", true, false},
    };
    steps(2);
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.line);
        player->CurrentHp = 30;
        playerBar.bar->EnableWatchVideoPanel();
        // Cleared for each case, so the line found below was written by this result.
        log.clear();
        playerBar.bar->HandleShowResult(c.result);
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_EQ(log.containsError(c.line), c.error);
        EXPECT_EQ(player->CurrentHp, c.rewarded ? 100 : 30);
        EXPECT_EQ(videoPanel->activeSelf(), !c.rewarded);
        EXPECT_FLOAT_EQ(world.time().timeScale, c.rewarded ? 0.8f : 0.0f);
        // Closes the offer that the unrewarded cases leave open, so the next case starts from a
        // running game.
        playerBar.bar->CloseWatchVideoPanel();
    }
}

TEST_F(HealthBarTest, WithoutTheSettingsAssetTheOfferResumesAtNormalSpeedAndSaysSo) {
    // Deleting the file is not enough, since a copy loaded earlier could still be served from the
    // cache.
    std::remove(content.file("GameSettings.json").c_str());
    sb::Resources::clearCache();
    Bar lone;
    {
        sb::World::BuildScope build(world);
        lone = makeBar(world.create("OtherHUD"), "PlayerBar", true);
        lone.bar->watchVideoPanel = videoPanel;
    }
    // Cleared just before the first step, when the bars look for their settings, so the count
    // below covers that moment only. The fixture's own player bar has not been stepped yet either,
    // hence two reports.
    log.clear();
    steps(1);
    // Each player's bar says so; the enemy bar has no offer to resume from.
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_TRUE(log.containsError("UIHUDHealthBar on 'OtherHUD/PlayerBar': no settings asset at \"GameSettings\""));
    EXPECT_FALSE(log.containsError("EnemyBar"));
    lone.bar->EnableWatchVideoPanel();
    lone.bar->CloseWatchVideoPanel();
    // With no settings to read a speed from, closing the offer falls back to 1.0 and does not
    // leave the game stopped.
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
}

}  // namespace

namespace {

// Only the fill is assigned to the slider; the track is its parent and is named in no field, yet
// both must change colour. The authored colours have to be remembered by the bar, because
// switching the option off must restore them exactly.
TEST_F(HealthBarTest, TheColourSafePaletteFollowsThePlayersChoiceAndGivesBackTheAuthoredColours) {
    const sb::Color authoredFill{0.35f, 0.84f, 0.36f}, authoredTrack{0.29f, 0.15f, 0.19f};
    sb::ui::Image* track = world.create("Track", &playerBar.slider->object())->add<sb::ui::Image>();
    sb::ui::Image* fill = world.create("Fill", &track->object())->add<sb::ui::Image>();
    track->setColor(authoredTrack);
    fill->setColor(authoredFill);
    playerBar.slider->fillRect = &fill->rectTransform();
    PlayerOptions::of(world).colourSafeBars = true;
    steps(2);
    EXPECT_EQ(fill->color(), playerBar.bar->colourSafeFill);
    EXPECT_EQ(track->color(), playerBar.bar->colourSafeTrack);

    PlayerOptions::of(world).colourSafeBars = false;  // changed in the pause menu
    // The changed option is picked up with the next health change, with no frame in between.
    player->SubstractHealth(10);
    EXPECT_EQ(fill->color(), authoredFill);
    EXPECT_EQ(track->color(), authoredTrack);
}

}  // namespace
