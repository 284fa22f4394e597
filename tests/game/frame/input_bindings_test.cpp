// Rebinding the shipped keyboard and joypad lists: swaps instead of doubled keys,
// Defend's one binding, and the bindings kept in the preference store by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/preferences.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/frame/input_bindings.h"
#include "game/frame/input_manager.h"
#include "game/frame/stored_bindings.h"
#include "support/temp_folder.h"
#include "tests/game/frame/input_test_support.h"

using sb::Key;

namespace {

// Builds a manager from the shipped template. Stored bindings are already applied when it returns,
// since tests below read the keys without running a frame. The template check uses EXPECT because
// gtest's ASSERT macros can't be used in a function that returns a value, so a failed load is
// recorded and gives null.
InputManager* shippedManager(sb::World& world) {
    auto tmpl = sb::Resources::load<sb::ObjectTemplate>("InputManager");
    EXPECT_NE(tmpl, nullptr);
    return tmpl ? sb::instantiate(world, *tmpl)->get<InputManager>() : nullptr;
}

// Finds the ordinal-th entry of an action, counted from 1. The count drops only on a matching
// action, because && skips the decrement otherwise: for "Left", 2 the first Left brings it to 1
// and the second to 0, which returns. A missing entry marks the test failed and still returns
// index 0.
size_t slot(const InputControls& list, std::string_view action, int ordinal = 1) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->Action == action && --ordinal == 0) return i;
    ADD_FAILURE() << "no entry " << action;
    return 0;
}

Key keyOf(const InputControls& list, std::string_view action, int ordinal = 1) {
    return list[slot(list, action, ordinal)]->key;
}

// The preference store is one object for the whole process, so SetUp points it at this test's own
// folder. TearDown points it away again while the folder member still exists.
class StoredBindings : public testing::Test {
protected:
    sb::test::TempFolder folder;
    void SetUp() override { sb::Preferences::get().open(folder.str()); }
    void TearDown() override { sb::Preferences::get().open({}); }
};

struct RebindCase {
    const char* name;
    std::string_view action;
    // Which entry of the action to rebind, counted from 1 as in slot().
    int ordinal;
    Key key;
    bool done;
    std::vector<std::pair<std::string_view, Key>> after;  // (action, key), first entry of each
};

// A taken key is exchanged, not copied: Punch starts on J and Kick on K, so giving K to Punch must
// leave J on Kick. A refused rebind must leave the list as it was, which is why the refused rows
// expect the shipped keys.
TEST(Rebind, AKeyHeldElsewhereIsSwappedAndTheListNeverBindsAKeyTwice) {
    const std::vector<RebindCase> cases = {
        {"a free key", "Punch", 1, Key::U, true, {{"Punch", Key::U}, {"Kick", Key::K}}},
        {"another fight action's key swaps", "Punch", 1, Key::K, true, {{"Punch", Key::K}, {"Kick", Key::J}}},
        {"a second key of one action swaps", "Left", 1, Key::A, true, {{"Left", Key::A}}},
        {"a menu key stays shared with play", "Jump", 1, Key::Return, true,
         {{"Jump", Key::Return}, {"Submit", Key::Return}}},
        {"Defend takes a swapped key", "Punch", 1, Key::L, true, {{"Punch", Key::L}, {"Defend", Key::J}}},
        // Left would take Space, which Submit (heard with directions in menus) holds too.
        {"a swap that would clash is refused", "Jump", 1, Key::LeftArrow, false,
         {{"Jump", Key::Space}, {"Left", Key::LeftArrow}}},
        {"a joypad button on the keyboard is refused", "Punch", 1, Key::JoypadX, false, {{"Punch", Key::J}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world and manager for each row, so a swap in one row can't change the starting
        // keys of the next.
        sb::World world;
        InputManager* m = shippedManager(world);
        ASSERT_NE(m, nullptr);
        InputControls& list = m->keyBoardControls;
        // Counted before the rebind: a swap moves keys between entries and must neither add nor
        // drop one.
        const size_t defends = std::count_if(list.begin(), list.end(), [](auto& e) { return e->Action == "Defend"; });
        const RebindResult r = rebind(BindingList::Keyboard, list, slot(list, c.action, c.ordinal), c.key);
        EXPECT_EQ(r.done, c.done) << r.refusal;
        // The refusal text is filled exactly when nothing was done.
        EXPECT_EQ(r.done, r.refusal.empty());
        for (const auto& [action, key] : c.after) EXPECT_EQ(keyOf(list, action), key) << action;
        EXPECT_FALSE(findClash(list).has_value());
        EXPECT_EQ(std::count_if(list.begin(), list.end(), [](auto& e) { return e->Action == "Defend"; }), defends);
    }
}

// List entries are held by pointer, so a manager that shared them with the template would pass its
// edits on. The second manager shows that it doesn't: Punch is back on J after the first one moved
// it to U.
TEST(Rebind, ChangesNoRecordOfTheTemplate) {
    sb::World world;
    InputManager* first = shippedManager(world);
    ASSERT_TRUE(rebind(BindingList::Keyboard, first->keyBoardControls, slot(first->keyBoardControls, "Punch"), Key::U).done);
    InputManager* second = shippedManager(world);
    EXPECT_EQ(keyOf(second->keyBoardControls, "Punch"), Key::J);
}

// With two Defend entries the second would reset the flag the first set each frame.
TEST(Rebind, DefendKeepsOneBindingThatHoldsTheFlag) {
    sb::World world;
    inputtest::Feed& feed = inputtest::attachFeed(world);
    // Needed although nothing reads it: the manager's polling pass is skipped while there is no
    // action listener, and the Defend flag would not move.
    inputtest::Listener listener(world);
    InputManager* m = shippedManager(world);
    m->inputType = INPUTTYPE::KEYBOARD;
    // Defend takes J from Punch, and Punch gets Defend's old L.
    ASSERT_TRUE(rebind(BindingList::Keyboard, m->keyBoardControls, slot(m->keyBoardControls, "Defend"), Key::J).done);
    EXPECT_EQ(keyOf(m->keyBoardControls, "Punch"), Key::L);

    feed.down(Key::J);
    world.frame(1.0f / 60);
    EXPECT_TRUE(InputManager::defendKeyDown(world));
    // J is still held here, so the flag must survive a press and release of L.
    feed.tap(Key::L);
    world.frame(1.0f / 60);
    EXPECT_TRUE(InputManager::defendKeyDown(world)) << "the old key is Punch's now and leaves the flag alone";
    feed.up(Key::J);
    world.frame(1.0f / 60);
    EXPECT_FALSE(InputManager::defendKeyDown(world));
}

// Plays two runs of the game: the block rebinds and stores, its world ends, and a second world
// reads the store again from its folder.
TEST_F(StoredBindings, ARestartPlaysWithTheStoredKeys) {
    {
        sb::World world;
        InputManager* m = shippedManager(world);
        InputControls& joy = m->joypadControls;
        const RebindResult r = rebind(BindingList::Joypad, joy, slot(joy, "Punch"), Key::JoypadY);
        ASSERT_TRUE(r.done);
        storeBinding(BindingList::Joypad, joy, slot(joy, "Punch"));
        // A swap changes the other entry too, so it has to be stored as well. With Punch alone
        // stored on JoypadY, Kick would come back on its default, the same JoypadY, and the two
        // would clash.
        for (size_t j : r.swapped) storeBinding(BindingList::Joypad, joy, j);
        InputControls& keys = m->keyBoardControls;
        ASSERT_TRUE(rebind(BindingList::Keyboard, keys, slot(keys, "Left", 2), Key::Q).done);
        storeBinding(BindingList::Keyboard, keys, slot(keys, "Left", 2));
    }
    sb::Preferences::get().open(folder.str());  // the next start reads the file
    // The binding is carried by the preference's name, key included. A second entry of an action
    // has its ordinal in the name, while a first entry has none, as in "Binding.Keyboard.Punch=U".
    EXPECT_TRUE(sb::Preferences::get().hasKey("Binding.Keyboard.Left.2=Q"));
    sb::World world;
    // Opened before the manager is built, since building it is what reads the bindings and would
    // log a bad one.
    sb::LogCapture log;
    InputManager* m = shippedManager(world);
    EXPECT_EQ(keyOf(m->joypadControls, "Punch"), Key::JoypadY);
    EXPECT_EQ(keyOf(m->joypadControls, "Kick"), Key::JoypadX);
    EXPECT_EQ(keyOf(m->keyBoardControls, "Left", 1), Key::LeftArrow);
    EXPECT_EQ(keyOf(m->keyBoardControls, "Left", 2), Key::Q);
    EXPECT_TRUE(log.errors().empty());

    forgetStoredBindings(BindingList::Keyboard);
    // The reset is read through a newly built manager: the second Left is back on A, and the
    // joypad keeps its stored key.
    InputManager* reset = shippedManager(world);
    EXPECT_EQ(keyOf(reset->keyBoardControls, "Left", 2), Key::A);
    EXPECT_EQ(keyOf(reset->joypadControls, "Punch"), Key::JoypadY) << "a reset is per list";
}

TEST_F(StoredBindings, BadStoredValuesKeepTheDefaultsWithOneLineARun) {
    struct Case {
        const char* name;
        std::vector<std::string> stored;
        std::string line;
        std::pair<std::string_view, Key> kept;
    };
    // The first three rows spoil a single entry. In the last, each value is valid alone but both
    // name U, so the whole keyboard list falls back to its defaults.
    const std::vector<Case> cases = {
        {"an unknown key name", {"Binding.Keyboard.Punch=Spce"},
         "preferences: \"Binding.Keyboard.Punch=Spce\": \"Spce\" names no key; Punch keeps J", {"Punch", Key::J}},
        {"a joypad button on the keyboard", {"Binding.Keyboard.Kick=JoypadA"}, "is not a keyboard key", {"Kick", Key::K}},
        {"two keys for one entry", {"Binding.Keyboard.Jump=E", "Binding.Keyboard.Jump=R"}, "is stored 2 times",
         {"Jump", Key::Space}},
        {"a stored set that clashes", {"Binding.Keyboard.Punch=U", "Binding.Keyboard.Kick=U"},
         "preferences: the stored Keyboard bindings give U to both Punch and Kick; playing with the default Keyboard "
         "bindings",
         {"Punch", Key::J}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one store, so what the previous row left must go first.
        sb::Preferences::get().deleteAll();
        // The name holds the whole binding, so the number stored under it is only a filler.
        for (const auto& key : c.stored) sb::Preferences::get().setInt(key, 1);
        sb::World world;
        sb::LogCapture log;
        InputManager* m = shippedManager(world);
        shippedManager(world);  // the next scene's manager says nothing new
        EXPECT_EQ(keyOf(m->keyBoardControls, c.kept.first), c.kept.second);
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find(c.line), std::string::npos) << log.errors()[0];
        EXPECT_TRUE(sb::Preferences::get().hasKey(c.stored[0])) << "nothing stored is lost";
    }
}

// Labels are for display and differ from the enum names: Return reads "Enter", Alpha7 reads "7",
// and joypad keys lose their prefix.
TEST(KeyLabel, ReadsAsTheKeyCapsDo) {
    const std::vector<std::pair<Key, std::string>> cases = {
        {Key::LeftArrow, "Left Arrow"}, {Key::Return, "Enter"},         {Key::Alpha7, "7"},
        {Key::JoypadX, "X"},            {Key::JoypadDpadUp, "D-pad Up"}, {Key::JoypadLeftShoulder, "Left Shoulder"},
        {Key::F12, "F12"},              {Key::LeftShift, "Left Shift"}};
    for (const auto& [key, label] : cases) EXPECT_EQ(keyLabel(key), label);
}

}  // namespace
