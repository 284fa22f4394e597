/*
 * Drives the widgets as a player and as content would: pointer, wheel and navigation calls go in
 * through the event system, and the checks read back tints, selection, values and rectangles. The
 * fixtures build on UiWorld, whose 1280x720 screen puts canvas position (0, 0) at window point
 * (640, 360), so expected pixels can be worked out by hand. Settings that a widget reads when it
 * wakes are filled inside a BuildScope, and checks tied to start-up or to passing time need world
 * frames first. The last part makes components by type name and walks their fields with a
 * recording visitor.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "ui_fixture.h"

using namespace sb;
using namespace sb::ui;
using namespace uitest;

namespace {

// A screen component whose operations content binds to buttons.
struct Menu : Component {
    // One entry for each call, with the argument written into it, so a single comparison checks
    // the order of the calls and the values passed.
    std::vector<std::string> calls;
    template <class Visit> void fields(Visit&) {}
    void resume() { calls.push_back("Resume"); }
    void selectLevel(int level) { calls.push_back("SelectLevel " + std::to_string(level)); }
    void loadScene(const std::string& name) { calls.push_back("LoadScene " + name); }
};
// Click actions find these operations by the registered string, not by the C++ name. The constant
// exists for its initializer, which registers the type before the tests run.
[[maybe_unused]] static const auto menuType = registerComponent<Menu>("TestUiMenu")
                                                  .answers("Resume", &Menu::resume)
                                                  .answers("SelectLevel", &Menu::selectLevel)
                                                  .answers("LoadScene", &Menu::loadScene);

// Leaves the typed value at its default. A caller that passes an argument type must also set the
// matching field, such as intValue for ArgumentType::Int.
ClickAction action(SceneObject* target, std::string message, ArgumentType arg = ArgumentType::None) {
    ClickAction a;
    a.target = target;
    a.message = std::move(message);
    a.argument = arg;
    return a;
}

TEST(UiButton, ClickRunsContentActionsThenCodeListenersInTheOrderAdded) {
    UiWorld ui;
    Menu* menu = ui.root->add<Menu>();
    SceneObject* panel = ui.world.create("quitPanel", ui.root);
    panel->setActive(false);
    SceneObject* o;
    Button* button;
    {
        World::BuildScope build(ui.world);  // content fills fields before the button wakes
        o = ui.box("level3", {}, {100, 40});
        button = o->add<Button>();
        ClickAction level = action(ui.root, "SelectLevel", ArgumentType::Int);
        level.intValue = 3;
        ClickAction load = action(ui.root, "LoadScene", ArgumentType::Text);
        load.textValue = "01_Game";
        // The target here is the inactive panel itself, which has no Menu. The action must still
        // reach it and switch it on.
        ClickAction show = action(panel, "SetActive", ArgumentType::Bool);
        show.boolValue = true;
        button->onClick.actions = {level, load, show};
    }
    std::vector<std::string> order;
    button->onClick.addListener([&] { order.push_back("first"); });
    // The returned id is the handle for removeListener. Removing this one from the middle must
    // leave the order of the other two as it was.
    uint64_t dropped = button->onClick.addListener([&] { order.push_back("dropped"); });
    // Adds to the listener list while that list is being run. The first tap gives first, second;
    // the second tap gives first, second, late, and the further "late" added during that tap does
    // not run yet.
    button->onClick.addListener([&] {
        order.push_back("second");
        // Added during a click: runs from the next click on.
        button->onClick.addListener([&] { order.push_back("late"); });
    });
    button->onClick.removeListener(dropped);

    ui.tap(0, UiWorld::at(0, 0));
    // The int and the text arrive converted from the action's value fields, in the order of the
    // actions list.
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"SelectLevel 3", "LoadScene 01_Game"}));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    ui.tap(0, UiWorld::at(0, 0));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first", "second", "late"}));
}

TEST(UiButton, BadBindingsAreReportedWhenTheButtonStartsAndSkippedOnClick) {
    LogCapture log;
    UiWorld ui;
    ui.root->add<Menu>();
    Button* button;
    {
        World::BuildScope build(ui.world);
        button = ui.box("play", {}, {100, 40})->add<Button>();
        // One binding of each kind: no target, a message that nothing on the target answers, and a
        // good one. The good one comes last, so the click must carry on past the two bad ones to
        // reach it.
        button->onClick.actions = {action(nullptr, "Resume"), action(ui.root, "Resmue"), action(ui.root, "Resume")};
    }
    ui.world.frame(1.0f / 60);  // checked when the button starts
    EXPECT_TRUE(log.containsError("button 'UI/play': click action 0 (\"Resume\") has no target"));
    EXPECT_TRUE(log.containsError("button 'UI/play': click action 1: nothing on 'UI' answers \"Resmue\""));
    // Exactly two errors, so the valid third action raises none. The count is taken before the
    // press and covers the start-up check alone.
    EXPECT_EQ(log.errors().size(), 2u);
    button->press();
    EXPECT_EQ(ui.root->get<Menu>()->calls, std::vector<std::string>{"Resume"});
}

TEST(UiButton, NotInteractableTakesNoClickOrSubmitAndTintsFollowTheState) {
    UiWorld ui;
    SceneObject* o = ui.box("buy", {}, {100, 40});
    auto* button = o->add<Button>();
    button->colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
    button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button->colors.disabledColor = {0.2f, 0.2f, 0.2f, 0.5f};
    // With selection on, the button would stay selected after the release, and the tint checks
    // below could not expect the highlighted and normal colours.
    button->navigation.mode = NavigationMode::None;  // pressing does not select
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    Image* image = o->get<Image>();
    Vec2 p = UiWorld::at(0, 0);

    ui.events->pointerMove(-1, p);  // the mouse hovers
    EXPECT_EQ(image->tint(), button->colors.highlightedColor);
    ui.events->pointerDown(-1, p);
    EXPECT_EQ(image->tint(), button->colors.pressedColor);
    // The pointer is still over the button after the release, so the tint goes back to
    // highlighted. It returns to normal only when the pointer leaves.
    ui.events->pointerUp(-1, p);
    EXPECT_EQ(image->tint(), button->colors.highlightedColor);
    ui.events->pointerLeave(-1);
    EXPECT_EQ(image->tint(), button->colors.normalColor);
    EXPECT_EQ(clicks, 1);

    button->setInteractable(false);
    // No frame is run in this test, so each tint has to change within the call that changes the
    // state.
    EXPECT_EQ(image->tint(), button->colors.disabledColor);
    ui.tap(0, p);
    // Selecting the disabled button by hand shows that submit is refused too, not just the tap.
    // The selection outlasts the refusal: the submit after re-enabling clicks without selecting
    // again.
    ui.events->setSelected(o);
    ui.events->submit();
    EXPECT_EQ(clicks, 1);
    button->setInteractable(true);
    ui.events->submit();  // submit on the selected button clicks it
    EXPECT_EQ(clicks, 2);
}

TEST(UiButton, PressingSelectsItUnlessItsNavigationIsOff) {
    UiWorld ui;
    auto* a = ui.box("a", {-100, 0}, {100, 40})->add<Button>();
    auto* b = ui.box("b", {100, 0}, {100, 40})->add<Button>();
    b->navigation.mode = NavigationMode::None;
    ui.tap(0, UiWorld::at(-100, 0));
    EXPECT_EQ(ui.events->selected(), &a->object());
    EXPECT_EQ(a->state(), SelectionState::Selected);
    ui.tap(0, UiWorld::at(100, 0));
    // Pressing a button that takes no selection also clears the old one, so the first button falls
    // back to Normal.
    EXPECT_EQ(ui.events->selected(), nullptr);
    EXPECT_EQ(a->state(), SelectionState::Normal);
}

// A 3x2 grid of buttons, 100 apart:   a b c
//                                      d e f
struct NavFixture : UiWorld {
    std::map<std::string, Button*> b;
    NavFixture() {
        const char* names[] = {"a", "b", "c", "d", "e", "f"};
        // Column i % 3 gives x of -100, 0 or 100, and the first three names form the upper row.
        // For example i = 4 is "e" at (0, -50), right below "b" at (0, 50).
        for (int i = 0; i < 6; ++i)
            b[names[i]] = box(names[i], {float(i % 3) * 100 - 100, i < 3 ? 50.0f : -50.0f}, {80, 40})->add<Button>();
    }
    // Sets the starting selection afresh on every call, so one move does not depend on where the
    // last one ended. The result is the name of the selected object after the move, or "none".
    std::string move(const std::string& from, MoveDirection d) {
        events->setSelected(&b[from]->object());
        events->navigate(d);
        return events->selected() ? events->selected()->name() : "none";
    }
};

TEST(UiNavigation, AutomaticFindsTheNearestNeighbourOnScreen) {
    NavFixture f;
    struct Case { const char* from; MoveDirection dir; const char* to; };
    for (const Case& c : {Case{"a", MoveDirection::Right, "b"}, Case{"b", MoveDirection::Down, "e"},
                          Case{"f", MoveDirection::Left, "e"}, Case{"e", MoveDirection::Up, "b"},
                          Case{"d", MoveDirection::Down, "d"},    // nothing below: the selection stays
                          Case{"c", MoveDirection::Right, "c"}})
        EXPECT_EQ(f.move(c.from, c.dir), c.to) << c.from << " " << int(c.dir);
    // The query gives the neighbour without moving the selection, and null where navigate would
    // leave the selection in place.
    EXPECT_EQ(f.b["b"]->findSelectableOnDown(), f.b["e"]);
    EXPECT_EQ(f.b["d"]->findSelectableOnDown(), nullptr);
    // Neighbours that cannot be used are passed over.
    f.b["b"]->setInteractable(false);
    // With "b" unusable, the search goes on to the next button in the same direction instead of
    // stopping.
    EXPECT_EQ(f.move("a", MoveDirection::Right), "c");
}

TEST(UiNavigation, ModesLimitTheAxesAndExplicitUsesTheGivenObjects) {
    NavFixture f;
    f.b["a"]->navigation.mode = NavigationMode::Horizontal;
    EXPECT_EQ(f.move("a", MoveDirection::Down), "a");
    EXPECT_EQ(f.move("a", MoveDirection::Right), "b");
    f.b["a"]->navigation.mode = NavigationMode::Explicit;
    // "f" is not where the automatic search leads from "a", which is "b", so reaching it proves
    // that the given object is used.
    f.b["a"]->navigation.selectOnRight = &f.b["f"]->object();
    EXPECT_EQ(f.move("a", MoveDirection::Right), "f");
    // Explicit mode does not fall back to the search on screen: "d" lies right below, but no
    // object is given for down, so the selection stays.
    EXPECT_EQ(f.move("a", MoveDirection::Down), "a");
    EXPECT_EQ(f.b["a"]->findSelectableOnDown(), nullptr);
}

// The bar is 200x20 at the screen centre, so it spans x 540 to 740 and y 350 to 370. The fill sits
// in an area stretched over the whole bar, which makes its width 200 times the normalized value.
struct SliderFixture : UiWorld {
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    SliderFixture() {
        SceneObject* s = box("hp", {0, 0}, {200, 20});
        SceneObject* area = world.create("fillArea", s);
        RectTransform::of(*area).stretchToParent();
        SceneObject* f = box("fill", {}, {}, area);
        fill = &RectTransform::of(*f);
        fill->sizeDelta = {};
        slider = s->add<Slider>();
        slider->fillRect = fill;
    }
};

TEST(UiSlider, ValueIsClampedAndTheFillCoversThatFraction) {
    SliderFixture f;
    std::vector<float> seen;
    f.slider->onValueChanged.subscribe([&](float v) { seen.push_back(v); });
    f.slider->setValue(0.4f);
    // 0.4 of 200 is 80, growing from the left edge at 540.
    expectRect(f.fill->outputBounds(), {540, 350, 80, 20});
    f.slider->setValue(1.7f);
    EXPECT_FLOAT_EQ(f.slider->value(), 1);
    f.slider->setValue(1);  // unchanged: no event
    f.slider->setValue(-3);
    EXPECT_FLOAT_EQ(f.slider->value(), 0);
    // An empty bar keeps its fill at the left edge with zero width.
    expectRect(f.fill->outputBounds(), {540, 350, 0, 20});
    // Listeners get the clamped values, 1 for 1.7 and 0 for -3, and the repeated 1 adds no entry.
    EXPECT_EQ(seen, (std::vector<float>{0.4f, 1, 0}));
    f.slider->setValueWithoutNotify(0.5f);
    EXPECT_EQ(seen.size(), 3u);

    // A plain field, so the setValue that follows is what moves the fill. A quarter of 200 is 50,
    // now measured from the right edge: 740 - 50 = 690.
    f.slider->direction = SliderDirection::RightToLeft;
    f.slider->setValue(0.25f);
    expectRect(f.fill->outputBounds(), {690, 350, 50, 20});
    f.slider->setRange(0, 10);
    f.slider->setWholeNumbers(true);
    // 3.6 is rounded to 4, and on the range 0 to 10 that is a normalized 0.4.
    f.slider->setValue(3.6f);
    EXPECT_FLOAT_EQ(f.slider->value(), 4);
    EXPECT_FLOAT_EQ(f.slider->normalizedValue(), 0.4f);
}

TEST(UiSlider, PointerSetsTheValueAtOnceAndDragsItWithoutAThreshold) {
    SliderFixture f;
    // The press alone sets the value: 150 of 200 pixels along the bar is 0.75.
    f.events->pointerDown(0, {540 + 150, 360});
    EXPECT_NEAR(f.slider->value(), 0.75f, 1e-5f);
    f.events->pointerMove(0, {540 + 148, 360});  // two pixels: a drag for a slider
    EXPECT_NEAR(f.slider->value(), 0.74f, 1e-5f);
    // The drag keeps hold of the slider outside its rectangle, and the value stops at the minimum.
    f.events->pointerMove(0, {100, 360});  // far left of the bar
    EXPECT_FLOAT_EQ(f.slider->value(), 0);
    f.events->pointerUp(0, {100, 360});
    // A bar the player cannot touch (a health bar) ignores pointers.
    f.slider->setInteractable(false);
    // On a slider that takes input this point, halfway along the bar, would give 0.5.
    f.tap(0, {540 + 100, 360});
    EXPECT_FLOAT_EQ(f.slider->value(), 0);
}

// A viewport of 300x200 with a column of ten 60-unit rows, sized to its content (600).
struct ScrollFixture : UiWorld {
    ScrollView* scroll = nullptr;
    RectTransform* content = nullptr;
    SceneObject* firstRow = nullptr;
    ScrollFixture() {
        SceneObject* view = box("view", {0, 0}, {300, 200});
        view->add<RectMask>();
        SceneObject* c = world.create("content", view);
        content = &RectTransform::of(*c);
        // Anchored to the viewport's top edge with the pivot at the top, so anchoredPosition.y is
        // 0 when the first rows show and grows as the content moves up. The far end is 600 - 200 =
        // 400.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 0};
        auto* column = c->add<LayoutGroup>();
        column->fitHeight = true;
        column->controlChildWidth = true;
        for (int i = 0; i < 10; ++i) {
            SceneObject* row = box("row" + std::to_string(i), {}, {10, 60}, c);
            row->add<Button>();
            if (i == 0) firstRow = row;
        }
        scroll = view->add<ScrollView>();
        scroll->content = content;
        // Keeps the content where a drag leaves it, so positions can be checked without running
        // frames. The gliding test turns inertia back on.
        scroll->inertia = false;
        // Lays out the column now, so that the content already has its height of 600 when a test
        // starts.
        ui().refreshLayout();
    }
};

TEST(UiScrollView, DraggingMovesTheContentWithinItsEnds) {
    ScrollFixture f;
    EXPECT_FLOAT_EQ(f.content->height(), 600);
    EXPECT_NEAR(f.scroll->verticalNormalizedPosition(), 1, 1e-5f);  // at the top
    f.events->pointerDown(0, UiWorld::at(0, 0));
    f.events->pointerMove(0, UiWorld::at(0, 20));
    f.events->pointerMove(0, UiWorld::at(0, 150));
    // The full distance from the press counts, not just the part after the first move of 20.
    EXPECT_NEAR(f.content->anchoredPosition.y, 150, 1e-3f);
    f.events->pointerMove(0, UiWorld::at(30, 900));  // past the bottom end; no sideways movement
    EXPECT_NEAR(f.content->anchoredPosition.y, 400, 1e-3f);
    EXPECT_NEAR(f.content->anchoredPosition.x, 0, 1e-3f);
    EXPECT_NEAR(f.scroll->verticalNormalizedPosition(), 0, 1e-5f);
    f.events->pointerUp(0, UiWorld::at(30, 900));
    f.scroll->setVerticalNormalizedPosition(0.5f);
    // The normalized position runs from 1 at the top to 0 at the bottom, so 0.5 is half of the 400
    // units of travel.
    EXPECT_NEAR(f.content->anchoredPosition.y, 200, 1e-3f);
    f.events->scroll(-1, UiWorld::at(0, 0), {0, 1});  // wheel up: towards the top
    // One wheel step moves the content by 20 units, from 200 to 180.
    EXPECT_NEAR(f.content->anchoredPosition.y, 180, 1e-3f);
}

TEST(UiScrollView, RowsOutsideTheViewportTakeNoPointerAndAReleasedDragGlidesOn) {
    ScrollFixture f;
    // Row 3 (screen y 220..280) straddles the viewport's bottom edge at 260: its lower part is clipped.
    Vec2 belowView = UiWorld::at(0, -120);
    // The row's rectangle does contain the point, so the empty raycast below is due to the mask
    // and not to a miss.
    EXPECT_TRUE(RectTransform::of(*f.firstRow->parent()->child(3)).containsScreenPoint(belowView, nullptr));
    EXPECT_FALSE(f.ui().raycast(UiWorld::at(0, -90)).empty());
    EXPECT_TRUE(f.ui().raycast(belowView).empty());

    f.scroll->inertia = true;
    f.events->pointerDown(0, UiWorld::at(0, 0));
    for (int i = 1; i <= 5; ++i) {
        // A frame after each move lets time pass between them, which a velocity needs: 20 units
        // every 1/60 s is about 1200 units per second.
        f.events->pointerMove(0, UiWorld::at(0, float(i) * 20));
        f.world.frame(1.0f / 60);
    }
    // Released where the last move ended, so the movement checked afterwards comes from the glide
    // alone.
    f.events->pointerUp(0, UiWorld::at(0, 100));
    float released = f.content->anchoredPosition.y;
    EXPECT_GT(f.scroll->velocity().y, 0);
    f.world.runFrames(10, 1.0f / 60);
    EXPECT_GT(f.content->anchoredPosition.y, released);
    f.world.runFrames(600, 1.0f / 60);
    EXPECT_EQ(f.scroll->velocity().y, 0);  // stopped, by friction or at the end
    EXPECT_LE(f.content->anchoredPosition.y, 400 + 1e-3f);
}

}  // namespace

namespace {

// Collects field paths the way a content reader walks them ("navigation.mode", "onClick[].target").
struct PathCollector : FieldVisitor {
    // The stack holds the prefixes of the open records and lists, and joining them gives the path
    // of the current field. For onClick it holds "onClick" and then "[].", so the field message is
    // recorded as "onClick[].message".
    std::vector<std::string> paths, stack;
    // List elements come without a name and are written as "[]".
    void add(const char* name) {
        std::string p;
        for (const auto& s : stack) p += s;
        paths.push_back(p + (name ? name : "[]"));
    }
    void value(const char* n, bool&) override { add(n); }
    void value(const char* n, int&) override { add(n); }
    void value(const char* n, float&) override { add(n); }
    void value(const char* n, std::string&) override { add(n); }
    void value(const char* n, Vec2&) override { add(n); }
    void value(const char* n, Vec3&) override { add(n); }
    void value(const char* n, Color&) override { add(n); }
    void value(const char* n, Quat&) override { add(n); }
    void enumValue(const char* n, int&, std::span<const EnumEntry>) override { add(n); }
    void reference(const char* n, RefBase&, const RefKind&) override { add(n); }
    void asset(const char* n, AssetRefBase&, const AssetKind&) override { add(n); }
    bool beginRecord(const char* n) override {
        add(n);
        stack.push_back(std::string(n ? n : "[]") + ".");
        return true;
    }
    void endRecord() override { stack.pop_back(); }
    // Records the name but does not go into the shared record.
    void sharedRecord(const char* n, std::shared_ptr<void>&, const SharedRecordOps&) override { add(n); }
    bool beginList(const char* n, size_t& size, bool) override {
        add(n);
        stack.push_back(n);
        size = 1;  // one element, so element fields are walked too
        return true;
    }
    void endList() override { stack.pop_back(); }
    // Returning false keeps the walk out of the map, so only its own name is recorded.
    bool beginMap(const char* n, std::vector<std::string>&) override { add(n); return false; }
    void endMap() override {}
};

TEST(UiContent, WidgetsAreMadeByTypeNameAndExposeTheirSettingsToContent) {
    LogCapture log;
    World world;
    SceneObject* o = world.create("w");
    struct Case { const char* type; const char* field; };
    // All the components go on the same object, and Button is made twice to check two of its
    // paths. A null field checks creation and the type name only.
    for (const Case& c : {Case{"Canvas", "referenceResolution"}, Case{"RectTransform", "anchorMin"},
                          Case{"Image", "sprite"}, Case{"Text", "alignment"}, Case{"Button", "onClick[].message"},
                          Case{"Button", "navigation.selectOnUp"}, Case{"Slider", "fillRect"},
                          Case{"LayoutGroup", "padding.top"}, Case{"ScrollView", "content"},
                          Case{"RectMask", nullptr}, Case{"EventSystem", "firstSelected"}}) {
        Component* made = o->add(c.type);
        ASSERT_NE(made, nullptr) << c.type;
        EXPECT_EQ(made->type().name, c.type);
        if (!c.field) continue;
        PathCollector v;
        made->type().visitFields(*made, v);
        EXPECT_NE(std::find(v.paths.begin(), v.paths.end(), c.field), v.paths.end()) << c.type << " " << c.field;
    }
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
