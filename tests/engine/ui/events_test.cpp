/*
 * Drives the event system with made-up pointers and checks which objects hear about it, in what
 * order. Boxes on a test canvas carry either a recorder, which appends "label.event" lines to one
 * shared list, or a stick, which keeps its own drag state. Tests press, move and release by
 * pointer id at points measured from the screen centre, then compare the list or the stick with
 * what is expected. Further tests cover selection, submit, and event systems that are switched off
 * or destroyed, even from inside a callback.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace sb;
using namespace sb::ui;
using namespace uitest;

namespace {

// Shared by every recorder in the process, so that events from different objects land in one list
// in the order they happened. It outlives a single test and has to be cleared between tests.
std::vector<std::string>& got() {
    static std::vector<std::string> g;
    return g;
}

// Writes every event it gets as "label.Event".
struct Recorder : Component,
                  PointerDownHandler,
                  PointerUpHandler,
                  PointerClickHandler,
                  DragHandler,
                  SelectHandler,
                  DeselectHandler,
                  SubmitHandler {
    std::string label = "r";
    template <class Visit> void fields(Visit& v) { v("label", label); }
    void note(const char* what) { got().push_back(label + "." + what); }
    void OnPointerDown(PointerEventData&) override { note("down"); }
    void OnPointerUp(PointerEventData&) override { note("up"); }
    void OnPointerClick(PointerEventData&) override { note("click"); }
    void OnDrag(PointerEventData&) override { note("drag"); }
    void OnSelect(BaseEventData&) override { note("select"); }
    void OnDeselect(BaseEventData&) override { note("deselect"); }
    void OnSubmit(BaseEventData&) override { note("submit"); }
};
[[maybe_unused]] static const auto recorderType = registerComponent<Recorder>("TestUiRecorder");

// Keeps the knob offset of the latest press or drag in its own rectangle, like a joystick.
struct Stick : Component, PointerDownHandler, DragHandler, PointerUpHandler {
    // Measured in the rectangle's own units from its pivot, so a press on the centre of a centred
    // box gives (0, 0).
    Vec2 offset;
    bool held = false;
    int drags = 0;
    int ups = 0;
    template <class Visit> void fields(Visit&) {}
    void follow(PointerEventData& e) {
        Vec2 local;
        // When the point cannot be mapped into the rectangle, the previous offset stays as it was.
        if (RectTransform::of(object()).screenPointToLocalPoint(e.position, e.pressEventCamera, local)) offset = local;
    }
    void OnPointerDown(PointerEventData& e) override { held = true; follow(e); }
    void OnDrag(PointerEventData& e) override { ++drags; follow(e); }
    void OnPointerUp(PointerEventData&) override {
        held = false;
        // Counted apart from held, because a release followed at once by a new press leaves held
        // true and would otherwise go unnoticed.
        ++ups;
    }
};
[[maybe_unused]] static const auto stickType = registerComponent<Stick>("TestUiStick");

// Each test gets a fresh world with its own canvas and event system by inheriting from UiWorld;
// only the event list is shared, so the constructor empties it.
struct EventsFixture : testing::Test, UiWorld {
    EventsFixture() { got().clear(); }
    Recorder* recorder(SceneObject* o, std::string label) {
        auto* r = o->add<Recorder>();
        r->label = std::move(label);
        return r;
    }
};

using UiEventSystem = EventsFixture;

// Across x, "below" covers -100 to 100 and "above" covers -50 to 150, so -60 hits only the first
// and 10 hits both. The glass reaches from -200 to 200 and would swallow these taps if it took
// rays.
TEST_F(UiEventSystem, PointerGoesToTheTopMostGraphicThatTakesRays) {
    SceneObject* below = box("below", {0, 0}, {200, 200});
    SceneObject* above = box("above", {50, 0}, {200, 200});  // later sibling: drawn on top
    SceneObject* glass = box("glass", {0, 0}, {400, 400});
    glass->get<Image>()->setRaycastTarget(false);  // drawn over everything, lets pointers through
    recorder(below, "below");
    recorder(above, "above");
    SceneObject* popupRoot = world.create("Popup");
    popupRoot->add<Canvas>()->sortingOrder = 1;
    SceneObject* popup = box("popup", {-150, 0}, {60, 60}, popupRoot);
    recorder(popup, "popup");

    tap(0, at(-60, 0));   // only "below" there
    tap(0, at(10, 0));    // both: "above" wins
    tap(0, at(-150, 0));  // the higher canvas wins over both
    tap(0, at(500, 300)); // nothing
    // The release is reported before the click it completes.
    std::vector<std::string> want{"below.down", "below.up", "below.click", "above.down", "above.up",
                                  "above.click", "popup.down", "popup.up", "popup.click"};
    EXPECT_EQ(got(), want);
    // The last tap was outside every box, so pointer 0 is over nothing.
    EXPECT_FALSE(events->isPointerOverUi(0));
}

// The caption lies on top of the button and has no handlers, so the press climbs to its parent.
// The cover is a later sibling that would hide both if it were active.
TEST_F(UiEventSystem, ChildGraphicsPassEventsUpToTheNearestHandlerAndInactiveOnesTakeNone) {
    SceneObject* button = box("button", {0, 0}, {200, 80});
    recorder(button, "button");
    SceneObject* caption = world.create("caption", button);
    RectTransform::of(*caption).sizeDelta = {180, 60};
    caption->add<Text>()->setText("Play");
    SceneObject* cover = box("cover", {0, 0}, {300, 300});
    cover->setActive(false);

    tap(0, at(0, 0));
    std::vector<std::string> want{"button.down", "button.up", "button.click"};
    EXPECT_EQ(got(), want);
    // A disabled handler is skipped too: the press finds nothing.
    got().clear();
    // Only the component is switched off; the button's image is still there to be hit, but no
    // handler is found on the way up.
    button->get<Recorder>()->setEnabled(false);
    tap(0, at(0, 0));
    EXPECT_TRUE(got().empty());
}

// The pointer goes down on "a" and comes up 200 units away on "b". "a" hears of the release, so it
// cannot stay pressed, while "b" hears nothing because it never took the press.
TEST_F(UiEventSystem, ClickOnlyWhenReleasedOverWhatTookThePressButUpAlwaysReachesIt) {
    SceneObject* a = box("a", {-100, 0}, {100, 100});
    SceneObject* b = box("b", {100, 0}, {100, 100});
    recorder(a, "a");
    recorder(b, "b");
    events->pointerDown(0, at(-100, 0));
    events->pointerUp(0, at(100, 0));
    std::vector<std::string> want{"a.down", "a.up"};
    EXPECT_EQ(got(), want);
}

TEST_F(UiEventSystem, TwoPointersAtOnceKeepTheirOwnTargets) {
    SceneObject* pad = box("joystick", {-400, -200}, {200, 200});
    auto* stick = pad->add<Stick>();
    SceneObject* punch = box("punch", {400, -200}, {100, 100});
    recorder(punch, "punch");

    events->pointerDown(3, at(-400, -200));  // thumb on the joystick
    events->pointerDown(7, at(400, -200));   // finger on the button
    // A move of (50, 20) is well past the 10 pixel threshold, so it counts as one drag. The press
    // was on the pad's centre, so the offset equals the move.
    events->pointerMove(3, at(-350, -180));  // thumb drags beyond the threshold
    // Five pixels stay under the threshold, so the punch button can still be clicked at its
    // release.
    events->pointerMove(7, at(405, -200));   // the other finger jitters: no effect on the stick
    EXPECT_TRUE(stick->held);
    EXPECT_EQ(stick->drags, 1);
    expectNear(stick->offset, {50, 20});
    events->pointerUp(7, at(405, -200));
    EXPECT_TRUE(stick->held);  // the button's release does not release the stick
    // The offset is measured from the pad's pivot and not from the last move: -300 less -400 gives
    // 100.
    events->pointerMove(3, at(-300, -200));
    expectNear(stick->offset, {100, 0});
    events->pointerUp(3, at(-300, -200));
    EXPECT_FALSE(stick->held);
    std::vector<std::string> want{"punch.down", "punch.up", "punch.click"};
    EXPECT_EQ(got(), want);
}

// Checks three ways for a press to end without an ordinary release: the pointer leaves, the same
// id presses again, or the event system is disabled. Each must send the up event, or the stick
// would stay held.
TEST_F(UiEventSystem, LostPointersReleaseWhatTheyHeld) {
    SceneObject* pad = box("joystick", {-400, -200}, {200, 200});
    auto* stick = pad->add<Stick>();
    events->pointerDown(1, at(-400, -200));
    events->pointerLeave(1);  // the finger left the screen without a release event
    EXPECT_FALSE(stick->held);
    events->pointerDown(2, at(-400, -200));
    events->pointerDown(2, at(-400, -200));  // a second press on the same id: the first ends
    // One release came from the pointer leaving and one from the repeated press. The new press
    // follows its release, which is why held is true on the next line.
    EXPECT_EQ(stick->ups, 2);
    EXPECT_TRUE(stick->held);
    events->setEnabled(false);  // the event system goes away: held widgets are released
    EXPECT_FALSE(stick->held);
}

// The listener runs while the event system is still in the middle of the tap, first switching it
// off and then destroying it. The tap has to finish without relying on the system still being
// there.
TEST_F(UiEventSystem, AClickMayTakeTheEventSystemAwayMidEvent) {
    auto* quit = box("quit", {0, 0}, {100, 100})->add<Button>();
    int clicks = 0;
    quit->onClick.addListener([&] {
        ++clicks;
        events->object().setActive(false);  // the screen with the event system closes
    });
    tap(0, at(0, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::current(world), nullptr);
    EXPECT_NE(quit->state(), SelectionState::Pressed);
    events->object().setActive(true);
    // Without this the first listener would run again on the second tap, and the count would reach
    // 3 instead of 2.
    quit->onClick.removeAllListeners();
    quit->onClick.addListener([&] {
        ++clicks;
        // From here on the events pointer dangles, so the checks after the tap ask the world
        // instead.
        world.destroyImmediate(&events->object());
    });
    tap(0, at(0, 0));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(EventSystem::current(world), nullptr);
}

// The button takes the press but handles no drags, so the drag goes to the list above it. Once the
// list has it, the button loses its press, and scrolling a list does not click the entry under the
// finger.
TEST_F(UiEventSystem, DragStartsPastTheThresholdAndADragTakenElsewhereCancelsTheClick) {
    SceneObject* list = box("list", {0, 0}, {400, 400});
    auto* listStick = list->add<Stick>();  // takes drags for the whole list
    SceneObject* entry = box("entry", {0, 0}, {300, 60}, list);
    auto* button = entry->add<Button>();
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });

    events->pointerDown(0, at(0, 0));
    events->pointerMove(0, at(0, 9));  // under 10 pixels: still a press
    EXPECT_EQ(listStick->drags, 0);
    events->pointerMove(0, at(0, 30));
    EXPECT_EQ(listStick->drags, 1);
    // The entry was released when the list took the drag, and no click follows.
    EXPECT_NE(button->state(), SelectionState::Pressed);
    events->pointerUp(0, at(0, 30));
    EXPECT_EQ(clicks, 0);
    // A tap without movement clicks again, so the cancelled press left nothing behind.
    tap(0, at(0, 0));
    EXPECT_EQ(clicks, 1);
}

// Changing from "a" to "b" reports the deselect before the select. Selecting "a" twice adds one
// line only, and submit returns false once nothing is selected.
TEST_F(UiEventSystem, SelectionDeselectsFirstSubmitGoesToTheSelectedAndOtherPressesClearIt) {
    SceneObject* a = box("a", {-100, 0}, {100, 100});
    SceneObject* b = box("b", {100, 0}, {100, 100});
    recorder(a, "a");
    recorder(b, "b");
    // Has an image to be hit but no handler for selection, so pressing it clears the selection
    // instead of moving it.
    SceneObject* backdrop = box("backdrop", {0, 250}, {100, 100});

    events->setSelected(a);
    events->setSelected(a);  // already selected: nothing new
    events->setSelected(b);
    EXPECT_EQ(events->selected(), b);
    EXPECT_TRUE(events->submit());
    tap(0, at(0, 250));  // the backdrop cannot be selected
    EXPECT_EQ(events->selected(), nullptr);
    EXPECT_FALSE(events->submit());
    std::vector<std::string> want{"a.select", "a.deselect", "b.select", "b.submit", "b.deselect"};
    EXPECT_EQ(got(), want);
    (void)backdrop;
}

// Selects another object from inside its own select callback.
struct Greedy : Component, SelectHandler {
    ObjectRef other;
    template <class Visit> void fields(Visit&) {}
    // Runs while the change to this object is still in progress, which makes the call a nested
    // one.
    void OnSelect(BaseEventData& e) override { e.eventSystem->setSelected(other.get()); }
};
[[maybe_unused]] static const auto greedyType = registerComponent<Greedy>("TestUiGreedy");

// The nested request is dropped and the outer one stands, so "a" stays selected. Otherwise two
// objects selecting each other could go round without end.
TEST_F(UiEventSystem, SelectingFromASelectHandlerIsRefusedWithAnErrorLine) {
    LogCapture log;
    SceneObject* a = box("a", {}, {10, 10});
    SceneObject* b = box("b", {}, {10, 10});
    a->add<Greedy>()->other = b;
    events->setSelected(a);
    EXPECT_EQ(events->selected(), a);
    EXPECT_TRUE(log.containsError("cannot select 'UI/b' while a selection change is running"));
}

// With two systems enabled, the later one is current; switching it off hands the role back to the
// earlier one.
TEST_F(UiEventSystem, CurrentIsTheLatestEnabledAndADestroyedSelectionReadsAsNone) {
    EXPECT_EQ(EventSystem::current(world), events);
    auto* second = world.create("second")->add<EventSystem>();
    EXPECT_EQ(EventSystem::current(world), second);
    second->object().setActive(false);
    EXPECT_EQ(EventSystem::current(world), events);
    SceneObject* a = box("a", {}, {10, 10});
    events->setSelected(a);
    world.destroyImmediate(a);
    // The selection does not keep the object alive or leave a stale pointer: after the destruction
    // it reads as null.
    EXPECT_EQ(events->selected(), nullptr);
}

}  // namespace
