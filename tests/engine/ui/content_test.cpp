/*
 * Loads interface screens from JSON written to a temporary content folder and checks them from
 * parsing to input. The first test builds a pause screen, runs one frame, compares rectangles and
 * painted meshes with hand-worked values, then taps, navigates and submits so that the bindings in
 * the content call a test component. The second gives widgets unknown setting names and expects
 * error lines while the template still loads. In both, the log capture is created before the load,
 * so that parsing errors are caught too.
 */
#include <gtest/gtest.h>

#include "engine/core/content_fixture.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace sb;
using namespace sb::ui;
using namespace uitest;

namespace {

// Stands in for a game's own menu script on the root of the screen. It records each message with
// its argument, so the test can compare the calls and their order.
struct PauseMenu : Component {
    std::vector<std::string> calls;
    Ref<Text> coins;
    // The name given here is the key used in the JSON; the path "Column/Coins" written there ends
    // up as a reference to the Text on that object.
    template <class Visit> void fields(Visit& v) { v("coins", coins); }
    void resume() { calls.push_back("Resume"); }
    void selectLevel(int level) { calls.push_back("SelectLevel " + std::to_string(level)); }
};
// Registration runs during static initialisation, before a test loads content that names the type.
// The strings given to answers are the message names that onClick entries use, and SelectLevel
// receives the entry's intValue as its int. Nothing reads the variable, hence maybe_unused.
[[maybe_unused]] static const auto pauseMenuType = registerComponent<PauseMenu>("TestUiPauseMenu")
                                                       .answers("Resume", &PauseMenu::resume)
                                                       .answers("SelectLevel", &PauseMenu::selectLevel);

// A screen as content writes it: a column of two buttons, a caption, a bar.
const char* kPause = R"({"type": "template", "root": {"name": "Pause",
  "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "TestUiPauseMenu", "fields": {"coins": "Column/Coins"}}],
  "children": [
    {"name": "Column", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [300, 10]}},
      {"type": "LayoutGroup", "fields": {"spacing": 10, "fitHeight": true, "controlChildWidth": true,
                                         "childAlignment": "UpperCenter", "padding": {"top": 5}}}],
     "children": [
      {"name": "Resume", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [200, 60]}},
        {"type": "Image", "fields": {"color": "#336699"}},
        {"type": "Button", "fields": {
          "colors": {"pressedColor": [0.5, 0.5, 0.5, 1]},
          "navigation": {"mode": "Explicit", "selectOnDown": "Column/Level2"},
          "onClick": [{"target": ".", "message": "Resume"}]}}],
       "children": [{"name": "Caption", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "Text", "fields": {"text": "Resume", "fontSize": 30, "alignment": "MiddleCenter",
                                      "raycastTarget": false}}]}]},
      {"name": "Level2", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [200, 60]}},
        {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [
          {"target": ".", "message": "SelectLevel", "argument": "Int", "intValue": 2},
          {"target": "Column/Coins", "message": "SetActive", "argument": "Bool", "boolValue": false}]}}]},
      {"name": "Coins", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [200, 30]}},
        {"type": "Text", "fields": {"text": "Coins: 0"}}]},
      {"name": "Health", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [200, 20]}},
        {"type": "Slider", "fields": {"fillRect": "Column/Health/Fill", "value": 0.5, "interactable": false}}],
       "children": [{"name": "Fill", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [0, 0]}}, {"type": "Image"}]}]}]}]}})";

TEST(UiContent, AScreenFromContentLaysOutDrawsAndRunsItsBindings) {
    sbtest::TempContent content;
    content.write("UI/Pause.json", kPause);
    LogCapture log;
    // Resources are named by their path without the extension: "UI/Pause" finds UI/Pause.json.
    auto pause = Resources::load<ObjectTemplate>("UI/Pause");
    ASSERT_TRUE(pause);
    UiWorld ui;
    SceneObject* screen = instantiate(ui.world, *pause, ui.root);
    ui.world.frame(1.0f / 60);
    // Covers the load, the instantiation and the first frame together. The front() in the message
    // is evaluated only when the assertion fails, so it is not called on an empty list.
    ASSERT_TRUE(log.errors().empty()) << log.errors().front();

    auto* menu = screen->get<PauseMenu>();
    ASSERT_TRUE(menu->coins);
    EXPECT_EQ(menu->coins->text(), "Coins: 0");
    RecordingPainter painter;
    ui.ui().paint(painter);
    // The column is 300 wide, centred, sized to 5 + 60 + 10 + 60 + 10 + 30 + 10 + 20.
    expectRect(RectTransform::of(*screen->find("Column")).outputBounds(), {490, 360 - 102.5f, 300, 205});
    // Resume asks for a width of 200 but gets the column's 300, because controlChildWidth is on.
    // It starts 5 below the column's top edge, which is the top padding.
    expectRect(RectTransform::of(*screen->find("Column/Resume")).outputBounds(), {490, 360 - 102.5f + 5, 300, 60});
    // Half a bar: the fill covers the left half of the 300-wide bar.
    expectRect(RectTransform::of(*screen->find("Column/Health/Fill")).outputBounds(), {490, 360 + 102.5f - 20, 150, 20});
    ASSERT_NE(painter.find("UI/Pause/Column/Resume"), nullptr);
    // #336699 is 51, 102 and 153 out of 255, which gives 0.2, 0.4 and 0.6.
    EXPECT_EQ(painter.find("UI/Pause/Column/Resume")->mesh.vertices[0].color, Color(0.2f, 0.4f, 0.6f, 1));
    // "Resume" has six letters, drawn as one quad of four vertices each.
    EXPECT_EQ(painter.find("UI/Pause/Column/Resume/Caption")->mesh.vertices.size(), 6u * 4);

    // Tapping through the caption reaches the button; selection moves down explicitly; submit clicks.
    ui.tap(1, {640, 360 - 102.5f + 35});
    // The move starts from Resume, the button just tapped, and follows its selectOnDown path to
    // Level2.
    ui.events->navigate(MoveDirection::Down);
    EXPECT_EQ(ui.events->selected(), screen->find("Column/Level2"));
    ui.events->submit();
    // The target "." is the root of the template, not the button holding the binding: PauseMenu
    // sits on the root and still gets both messages. The 2 is the intValue of the second button's
    // entry.
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"Resume", "SelectLevel 2"}));
    EXPECT_FALSE(screen->find("Column/Coins")->activeSelf());  // switched off by the second action
}

TEST(UiContent, MisspelledWidgetSettingsAreErrorLinesNamingFileAndPlace) {
    sbtest::TempContent content;
    // Both values are plausible slips: "Middle" lacks the horizontal half that "MiddleCenter" has,
    // and "Sideways" is no navigation mode.
    content.write("UI/Bad.json", R"({"type": "template", "root": {"name": "Bad", "components": [
        {"type": "Text", "fields": {"alignment": "Middle"}},
        {"type": "Button", "fields": {"navigation": {"mode": "Sideways"}}}]}})");
    LogCapture log;
    auto bad = Resources::load<ObjectTemplate>("UI/Bad");
    ASSERT_TRUE(bad);
    // Stops the test on a wrong count, because the lines below index both entries. The errors come
    // in the order of the components in the file.
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_NE(log.errors()[0].find("Bad.json"), std::string::npos);
    EXPECT_NE(log.errors()[0].find("Middle"), std::string::npos);
    EXPECT_NE(log.errors()[1].find("Sideways"), std::string::npos);
}

}  // namespace
