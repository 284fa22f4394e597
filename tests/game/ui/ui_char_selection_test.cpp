/*
 * Drives the character selection screen through a small world built in code, with real
 * preferences, input events and scene loading. Tests usually store coins or owned flags first,
 * then call build(), since the screen reads the preferences when it opens; a test that changes
 * them later has to reopen the screen. From there they act by direct calls or by raised actions,
 * and read the result from locks, labels, highlights, the chosen template and the active scene.
 * Preferences are reached through one global accessor, so they are wiped around each test to keep
 * one wallet from leaking into the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/content_fixture.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/preferences.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/frame/global_game_settings.h"
#include "game/frame/input_manager.h"
#include "game/ui/set_coins.h"
#include "game/ui/ui_char_selection.h"
#include "game/ui/ui_char_selection_portrait.h"

namespace {

// One simulated frame at 60 per second; frames() turns seconds into steps of this size.
constexpr float kFrame = 1.0f / 60.0f;

// Three characters and the scenes the screen leaves for.
struct ShopContent : sbtest::TempContent {
    // Each scene holds a single marker object, enough for it to load and become the active scene.
    // Each template's root carries the character's own name, which is how a test tells whose
    // template was chosen.
    ShopContent() {
        write("build.json", R"({"scenes": ["Scenes/02_CharacterSelection", "Scenes/03_LevelSelection", "Scenes/00_MainMenu"]})");
        for (const char* s : {"02_CharacterSelection", "03_LevelSelection", "00_MainMenu"})
            write(std::string("Scenes/") + s + ".json", R"({"type": "scene", "objects": [{"name": "Marker"}]})");
        // The raw string ends on an opening quote and the tail closes it, so "Kai" gives {"type":
        // "template", "root": {"name": "Kai"}}.
        for (const char* c : {"Kai", "Brick", "Vega"})
            write(std::string("Characters/") + c + ".json", std::string(R"({"type": "template", "root": {"name": ")") + c + "\"}}");
    }
};

// The screen as content builds it: a button per character with its lock overlay as
// child 2, a portrait with a highlight on each button, the offer, the panel, the labels.
class CharSelectionTest : public testing::Test {
protected:
    // Declared ahead of the world, so the files are written before the world exists and the
    // content object is destroyed after it.
    ShopContent content;
    sb::World world;
    sb::LogCapture log;
    UICharSelection* screen = nullptr;
    std::vector<sb::SceneObject*> locks, highlights;
    std::vector<std::shared_ptr<sb::ui::Sprite>> pictures;
    sb::SceneObject *buy = nullptr, *panel = nullptr;
    sb::ui::Text *coins = nullptr, *buyCaption = nullptr, *wallet = nullptr;
    sb::ui::Image* image = nullptr;

    // Stops short of building the screen, so that a test can store coins and flags before the
    // screen reads them. Clearing the prefab makes chosen() null until a test really picks
    // someone.
    void SetUp() override {
        sb::Preferences::get().deleteAll();
        GlobalGameSettings::of(world).Player1Prefab = {};
    }
    void TearDown() override { sb::Preferences::get().deleteAll(); }

    // Makes the whole screen inside one build scope, which closes only at the end of the function,
    // when all the references are assigned. Names, prices, buttons, templates and sprites run in
    // parallel: index 1 is Brick, 2500 coins, flag "Character1". A different price list should
    // keep three entries to match the buttons.
    void build(std::vector<int> prices = {0, 2500, 4000}) {
        sb::World::BuildScope scope(world);
        sb::SceneObject* root = world.create("CharacterSelection");
        screen = root->add<UICharSelection>();
        const char* names[] = {"Kai", "Brick", "Vega"};
        for (int i = 0; i < 3; ++i) {
            sb::SceneObject* b = world.create(names[i], root);
            auto* button = b->add<sb::ui::Button>();
            auto* portrait = b->add<UICharSelectionPortrait>();
            // Creation order matters: Highlight, Picture and Lock become children 0, 1 and 2.
            // Without the Picture object the lock would slip to child 1 and no longer be where the
            // screen expects it.
            highlights.push_back(world.create("Highlight", b));
            highlights.back()->setActive(false);
            portrait->highlight = highlights.back();
            world.create("Picture", b);
            locks.push_back(world.create("Lock", b));
            screen->charactersButtons.emplace_back(button);
            screen->playerPrefabs.emplace_back(sb::Resources::load<sb::ObjectTemplate>(std::string("Characters/") + names[i]));
            // A separate sprite object per character, so comparing pointers is enough to tell
            // whose picture is shown.
            pictures.push_back(std::make_shared<sb::ui::Sprite>());
            screen->characterSprites.emplace_back(pictures.back());
        }
        screen->price = prices;
        coins = world.create("Coins", root)->add<sb::ui::Text>();
        screen->coinsTextCharacter = coins;
        buy = world.create("Buy", root);
        // The offer starts closed; a test that finds it active knows that the screen opened it.
        buy->setActive(false);
        buyCaption = world.create("Caption", buy)->add<sb::ui::Text>();
        screen->buyButton = buy;
        screen->buyText = buyCaption;
        panel = world.create("NotEnoughCash", root);
        panel->setActive(false);
        screen->notEnoughCashPanel = panel;
        image = world.create("Figure", root)->add<sb::ui::Image>();
        screen->characterImage = image;
        sb::SceneObject* readOut = world.create("Wallet", root);
        wallet = readOut->add<sb::ui::Text>();
        // A second coin read-out, run by its own component and not by the screen. Checking it
        // beside the screen's label shows that both follow the same stored value.
        readOut->add<SetCoins>()->coinsText = wallet;
    }

    // Raises the action on the world's input event directly, so no InputManager object is needed
    // for the screen to hear it.
    void press(const char* action, BUTTONSTATE state = BUTTONSTATE::PRESS) {
        InputManager::onInputEvent(world).raise(action, state);
    }
    // Leaves and re-enters the screen without rebuilding it. Switching it on again makes it read
    // the preferences afresh, which the purchase cases depend on.
    void reopen() {
        screen->object().setActive(false);
        screen->object().setActive(true);
    }
    // Runs whole frames until the time is covered, so it may overshoot by a fraction of a frame
    // but does not stop short.
    void frames(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) world.frame(kFrame);
    }
    // Empty until a scene has been loaded, which is how the tests state that the screen has not
    // been left.
    std::string scene() { return sb::SceneManager::of(world).activeSceneName(); }
    std::vector<bool> locksShown() const {
        std::vector<bool> out;
        for (auto* l : locks) out.push_back(l->activeSelf());
        return out;
    }
    // Returns the index of the lit portrait, or -1 when none is lit. Two lit at once fail the test
    // here, so every caller checks for a single highlight as well.
    int highlighted() const {
        int n = -1;
        for (size_t i = 0; i < highlights.size(); ++i)
            if (highlights[i]->activeSelf()) {
                EXPECT_EQ(n, -1) << "two portraits highlighted";
                n = int(i);
            }
        return n;
    }
    const sb::ObjectTemplate* chosen() { return GlobalGameSettings::of(world).Player1Prefab.get(); }
};

using Flags = std::vector<bool>;

// With nothing stored, a lock is visible exactly where the unlocked flag is false. The empty log
// matters too: missing keys are a normal first start and must not be reported.
TEST_F(CharSelectionTest, AFreshInstallOffersOnlyTheFirstCharacterAndShowsEveryOtherLock) {
    build();
    EXPECT_EQ(screen->charactersUnlocked, (Flags{true, false, false}));
    EXPECT_EQ(locksShown(), (Flags{false, true, true}));
    EXPECT_EQ(coins->text(), "0");
    EXPECT_EQ(wallet->text(), "0");
    EXPECT_EQ(highlighted(), 0);
    EXPECT_EQ(image->sprite(), pictures[0].get());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(CharSelectionTest, StoredFlagsUnlockTheirCharactersAnyNonZeroValueCounting) {
    // The number in the key is the character's index, so this unlocks Vega, the third, and leaves
    // Brick locked. It has to be stored before build().
    sb::Preferences::get().setInt("Character2", -3);
    build();
    EXPECT_EQ(screen->charactersUnlocked, (Flags{true, false, true}));
    EXPECT_EQ(locksShown(), (Flags{false, true, false}));
}

// One wallet and its expected outcome. The bought field means owned at the end, so it is also true
// for the character who was owned beforehand and cost nothing.
struct PurchaseCase {
    const char* what;
    int coins;
    bool ownedBefore;
    int coinsAfter;
    bool bought;
    bool panelShown;
};

// Character 1 costs 2500, so 9000 coins leave 6500 and 2499 leave everything as it was. All cases
// share one screen, so each must first put the preferences, the panel and the screen back into a
// known state.
TEST_F(CharSelectionTest, BuyingTakesThePriceOnlyWhenTheWalletCoversIt) {
    const PurchaseCase cases[] = {
        {"exactly the price: bought, wallet empty", 2500, false, 0, true, false},
        {"more than the price: bought, the rest kept", 9000, false, 6500, true, false},
        {"one coin short: the panel, nothing changes", 2499, false, 2499, false, true},
        {"an empty wallet: the panel", 0, false, 0, false, true},
        {"already owned: nothing is taken", 9000, true, 9000, true, false},
    };
    build();
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(c.what);
        sb::Preferences::get().deleteAll();
        sb::Preferences::get().setInt("Coins", c.coins);
        if (c.ownedBefore) sb::Preferences::get().setInt("Character1", 1);
        // The two cases that cannot pay leave the panel open, and the owned case after them
        // expects it closed.
        panel->setActive(false);
        // Must follow the preference writes: the screen takes up the new coins and flags only when
        // it is enabled again.
        reopen();
        // An owned character is never offered; Buy can still come without an offer.
        if (c.ownedBefore) screen->currentSelected = 1;
        else screen->SelectPlayer(1);
        // For the owned character no offer was opened, so Buy() itself has to notice the ownership
        // and leave the 9000 coins alone.
        screen->Buy();
        EXPECT_EQ(sb::Preferences::get().getInt("Coins"), c.coinsAfter);
        EXPECT_EQ(sb::Preferences::get().getInt("Character1") != 0, c.bought);
        EXPECT_EQ(screen->charactersUnlocked[1], c.bought);
        EXPECT_EQ(locks[1]->activeSelf(), !c.bought);
        EXPECT_EQ(panel->activeSelf(), c.panelShown);
        EXPECT_EQ(coins->text(), std::to_string(c.coinsAfter));
        EXPECT_EQ(buy->activeSelf(), !c.bought);  // the offer stays open while it cannot be paid
        EXPECT_EQ(chosen(), nullptr);             // buying is not choosing
        EXPECT_EQ(locks[2]->activeSelf(), true);
    }
}

// 5000 coins less 4000 for Vega leaves 1000. After reopening, the locks and both read-outs come
// from storage, so this fails if the purchase was kept only in memory.
TEST_F(CharSelectionTest, APurchaseOutlivesLeavingAndReenteringTheScreen) {
    sb::Preferences::get().setInt("Coins", 5000);
    build();
    screen->SelectPlayer(2);
    screen->Buy();
    reopen();
    EXPECT_EQ(locksShown(), (Flags{false, true, false}));
    EXPECT_EQ(coins->text(), "1000");
    EXPECT_EQ(wallet->text(), "1000");
    EXPECT_EQ(sb::Preferences::get().getInt("Character2"), 1);
}

// SelectPlayer has two outcomes. A locked character gets the highlight, the picture and an open
// offer, and the screen stays. An unlocked one closes the offer, stores the template and starts
// the fade that ends in the level selection.
TEST_F(CharSelectionTest, ALockedCharacterIsOfferedAndAnUnlockedOneIsChosenAndLeavesForTheLevels) {
    build();
    screen->SelectPlayer(2);
    EXPECT_TRUE(buy->activeSelf());
    EXPECT_EQ(buyCaption->text(), "Buy: 4000");
    EXPECT_EQ(screen->currentSelected, 2);
    EXPECT_EQ(image->sprite(), pictures[2].get());
    EXPECT_EQ(highlighted(), 2);
    // Longer than the 1.2 seconds that suffice for the real departure below, so a scene change
    // begun by mistake would have shown by now.
    frames(1.5f);
    EXPECT_EQ(scene(), "");  // an offer goes nowhere
    EXPECT_EQ(chosen(), nullptr);

    screen->SelectPlayer(0);
    EXPECT_FALSE(buy->activeSelf());
    EXPECT_EQ(image->sprite(), pictures[0].get());
    // An assertion and not an expectation, because the next line dereferences the result.
    ASSERT_TRUE(chosen());
    EXPECT_EQ(chosen()->root().name, "Kai");
    EXPECT_EQ(scene(), "");  // faded: the level selection comes after the fade
    frames(1.2f);
    EXPECT_EQ(scene(), "03_LevelSelection");
}

// Only a PRESS of Left or Right moves the highlight; RELEASE, HOLD and Up leave it in place. At
// either end a further press does nothing, with no wrapping round to the other side.
TEST_F(CharSelectionTest, TheArrowsMoveTheHighlightAndShowTheCharacterStoppingAtTheEnds) {
    build();
    struct Step { const char* action; BUTTONSTATE state; int highlight; };
    // The steps run in sequence on one screen, so each expected index builds on the one before: 0,
    // 1, 1, 1, 1, 2, 2, 1.
    const Step steps[] = {
        {"Left", BUTTONSTATE::PRESS, 0},   // already at the left end
        {"Right", BUTTONSTATE::PRESS, 1},
        {"Right", BUTTONSTATE::RELEASE, 1},
        {"Right", BUTTONSTATE::HOLD, 1},
        {"Up", BUTTONSTATE::PRESS, 1},
        {"Right", BUTTONSTATE::PRESS, 2},
        {"Right", BUTTONSTATE::PRESS, 2},  // the right end
        {"Left", BUTTONSTATE::PRESS, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.action);
        press(s.action, s.state);
        EXPECT_EQ(highlighted(), s.highlight);
        // The screen's own idea of the selection must agree with the highlight that is visible, or
        // a confirm would act on a different character from the one shown.
        EXPECT_EQ(screen->getSelectedPortrait(), s.highlight);
        EXPECT_EQ(image->sprite(), pictures[size_t(s.highlight)].get());
        EXPECT_FALSE(buy->activeSelf());  // moving only shows; choosing offers
    }
    EXPECT_EQ(chosen(), nullptr);
}

// A stick reports a position and not a press, so the screen has to remember whether the current
// lean was already used. Returning to the centre, or crossing straight to the other side, makes
// the next lean count again.
TEST_F(CharSelectionTest, AJoypadStickStepsTheHighlightOncePerLean) {
    auto* input = world.create("InputManager")->add<InputManager>();
    build();
    // Set after the component is added, because the InputManager picks a device of its own when it
    // awakes.
    input->inputType = INPUTTYPE::JOYPAD;
    auto lean = [&](float x, float y) { InputManager::onDirectionInputEvent(world).raise({x, y}, false); };
    struct Step { float x, y; int highlight; };
    // The highlight carries over from row to row. It finishes on 2, which leaves room for the
    // leftward lean further down to show if it were wrongly obeyed.
    const Step steps[] = {
        {0.8f, 0, 1}, {1.0f, 0.1f, 1},  // held over: still one step
        {0, 0, 1}, {0.9f, 0, 2},         // back to the centre, then again
        {0, 0, 2}, {0.2f, 0.9f, 2},      // mostly up: not a side
        {-0.6f, 0, 1}, {0.7f, 0, 2},     // straight across counts as a new lean
    };
    for (const Step& s : steps) {
        lean(s.x, s.y);
        EXPECT_EQ(highlighted(), s.highlight) << s.x << ", " << s.y;
    }
    input->inputType = INPUTTYPE::KEYBOARD;  // the keyboard moves by its arrow actions only
    // Centres the stick first, so the lean that follows would count as a new one. Only the
    // keyboard setting can then be the reason that the highlight stays on 2.
    lean(0, 0);
    lean(-1, 0);
    EXPECT_EQ(highlighted(), 2);
}

// The device can change while the screen is open, so the hint has to follow it from frame to
// frame. Keyboard comes twice in the list, to see the line return after it was hidden.
TEST_F(CharSelectionTest, TheKeysHelpLineShowsOnlyWhilePlayingByKeyboard) {
    auto* input = world.create("InputManager")->add<InputManager>();
    build();
    sb::SceneObject* hint = world.create("Hint", &screen->object());
    screen->keyboardHint = hint;
    for (INPUTTYPE type : {INPUTTYPE::TOUCHSCREEN, INPUTTYPE::KEYBOARD, INPUTTYPE::JOYPAD, INPUTTYPE::KEYBOARD}) {
        input->inputType = type;
        world.frame(kFrame);
        EXPECT_EQ(hint->activeSelf(), type == INPUTTYPE::KEYBOARD) << int(type);
    }
}

// Punch and Submit both confirm, and what a confirm does depends on the state: it offers a locked
// character, buys when the offer is open, and plays an owned one. Here 3000 coins less 2500 leaves
// 500, and playing Brick takes one more press after the purchase.
TEST_F(CharSelectionTest, ChoosingTheHighlightedPortraitOffersItThenBuysItThenPlaysIt) {
    sb::Preferences::get().setInt("Coins", 3000);
    build();
    press("Right");
    press("Punch");
    EXPECT_TRUE(buy->activeSelf());
    EXPECT_EQ(buyCaption->text(), "Buy: 2500");
    press("Submit");  // takes the open offer
    EXPECT_EQ(sb::Preferences::get().getInt("Coins"), 500);
    EXPECT_FALSE(locks[1]->activeSelf());
    EXPECT_EQ(chosen(), nullptr);
    press("Submit");
    ASSERT_TRUE(chosen());
    EXPECT_EQ(chosen()->root().name, "Brick");
    frames(1.2f);
    EXPECT_EQ(scene(), "03_LevelSelection");
}

// Two steps right reach Vega at 4000 coins, and the second Submit tries to buy with an empty
// wallet. The panel and the offer are separate: the next confirm closes the panel alone, while
// moving the highlight closes the offer.
TEST_F(CharSelectionTest, MovingAwayClosesTheOfferAndTheShortPanelClosesOnTheNextChoice) {
    build();
    press("Right");
    press("Right");
    press("Submit");
    ASSERT_TRUE(buy->activeSelf());
    press("Submit");  // 0 coins for 4000
    EXPECT_TRUE(panel->activeSelf());
    // Had this press tried the purchase again, the panel would still be open, since the wallet
    // holds nothing.
    press("Punch");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(buy->activeSelf());
    press("Left");
    EXPECT_FALSE(buy->activeSelf());
    press("Submit");  // Brick's offer, not Vega's
    EXPECT_EQ(buyCaption->text(), "Buy: 2500");
    EXPECT_EQ(sb::Preferences::get().getInt("Coins"), 0);
}

// Had the switched-off screen heard these actions, Right would have lit Brick and Submit would
// have opened his offer.
TEST_F(CharSelectionTest, ADisabledScreenHearsNoActionsAndBackLeavesForTheMainMenuAtOnce) {
    build();
    screen->object().setActive(false);
    press("Right");
    press("Submit");
    screen->object().setActive(true);
    EXPECT_EQ(highlighted(), 0);
    EXPECT_FALSE(buy->activeSelf());
    screen->Back();
    // A single frame is enough here, unlike the level selection, which waits for its fade.
    world.frame(kFrame);
    EXPECT_EQ(scene(), "00_MainMenu");
}

// A negative amount is shown and spent as 0, but the stored number is left for someone to find.
// Buying therefore opens the panel and must not write anything back.
TEST_F(CharSelectionTest, ANegativeWalletReadsAsEmptyWithOneWarningAndStaysStored) {
    sb::Preferences::get().setInt("Coins", -50);
    build();
    reopen();
    EXPECT_EQ(coins->text(), "0");
    EXPECT_EQ(wallet->text(), "0");
    // The value has been read by both build() and reopen(), yet one line is expected: a bad value
    // is reported once, not on each visit.
    ASSERT_EQ(log.errors().size(), 1u) << testing::PrintToString(log.errors());
    EXPECT_NE(log.errors()[0].find("Coins: stored value -50"), std::string::npos) << log.errors()[0];
    screen->SelectPlayer(1);
    screen->Buy();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(sb::Preferences::get().getInt("Coins"), -50);  // reported, never reset
    screen->SelectPlayer(0);
    EXPECT_EQ(chosen()->root().name, "Kai");  // the free character is always there
}

// Only "Character1" names someone who can be bought here. Index 7 is past the three characters, X
// is no number, and "Character0" is reported too, although the first character is unlocked anyway.
TEST_F(CharSelectionTest, BoughtFlagsOfUnknownCharactersAreReportedOnceEachAndIgnored) {
    sb::Preferences::get().setInt("Character7", 1);
    sb::Preferences::get().setInt("Character0", 1);
    sb::Preferences::get().setInt("CharacterX", 4);
    sb::Preferences::get().setInt("Character1", 1);
    build();
    reopen();
    std::vector<std::string> errors = log.errors();
    ASSERT_EQ(errors.size(), 3u) << testing::PrintToString(errors);
    // Each expected text is searched for in all the lines, so the order of the reports does not
    // matter.
    for (const char* line : {"Character0: stored value 1", "Character7: stored value 1", "CharacterX: stored value 4"}) {
        bool found = false;
        for (const auto& e : errors) found = found || e.find(line) != std::string::npos;
        EXPECT_TRUE(found) << line;
    }
    EXPECT_EQ(screen->charactersUnlocked, (Flags{true, true, false}));
    // Ignoring a flag does not mean deleting it; the stored value is still there afterwards.
    EXPECT_EQ(sb::Preferences::get().getInt("Character7"), 1);
}

// Valid indices are 0 to 2, so 3 and -1 test both edges. Each bad call adds one error line, and
// the log is not cleared between them, so the counts run 2 and then 3.
TEST_F(CharSelectionTest, ANameOfNoCharacterFromContentIsAnErrorLineAndChangesNothing) {
    build();
    screen->SelectPlayer(3);
    screen->SelectPlayer(-1);
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_FALSE(buy->activeSelf());
    EXPECT_EQ(highlighted(), 0);
    // Set directly, past the check in SelectPlayer, so Buy() has to test the range itself before
    // it looks up a price or a flag.
    screen->currentSelected = 5;
    screen->Buy();
    EXPECT_EQ(log.errors().size(), 3u);
}

}  // namespace
