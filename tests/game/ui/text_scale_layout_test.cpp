// Larger interface text at the smallest window the game supports: at 640x360 and 1.5
// times the text size, every caption of every menu, panel and screen is painted inside
// its own box, and the captions that have room do grow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/frame/player_options.h"
#include "game/ui/ui_manager.h"
#include "support/menu_world.h"

namespace {

// Outlines and drop shadows may reach this far past a caption's box, interface units.
constexpr float kEffectReach = 6;

class TextScaleLayout : public sb::test::MenuWorld {
protected:
    // Running total over the calls of expectCaptionsInside in a test, so a caption looked at by
    // two calls counts twice.
    int grown = 0;

    void SetUp() override {
        MenuWorld::SetUp();
        sb::ui::UiSystem::of(world).setScreenSize({640, 360});
    }
    // Takes percent, so 150 means one and a half times; the option is set first because
    // applyTextScale works from it.
    void scaleText(int percent) {
        PlayerOptions& o = PlayerOptions::of(world);
        o.textScale = percent;
        o.applyTextScale(world);
    }
    // Every shown caption under `root` painted inside its box; counts those drawn larger.
    void expectCaptionsInside(const std::string& rootPath) {
        SCOPED_TRACE(rootPath);
        // A frame and a layout pass come first: the caller has just shown a panel or changed the
        // scale, and the boxes read below must be the new ones.
        world.frame(kFrame);
        sb::ui::UiSystem::of(world).refreshLayout();
        sb::SceneObject* root = at(rootPath);
        // An ASSERT in a helper leaves only the helper, so after a missing root the test goes on
        // with its next screen.
        ASSERT_TRUE(root);
        for (sb::ui::Text* t : root->getAllInChildren<sb::ui::Text>()) {
            if (t->text().empty()) continue;
            const sb::ui::Rect r = t->rectTransform().rect();
            const std::string where = t->object().path() + " \"" + t->text() + "\"";
            // Measures the vertices to be drawn and not the box alone, so effects count too. A box
            // that starts at x 100 and is 200 wide allows vertices from 94 to 306.
            for (const sb::ui::UiVertex& v : t->mesh(r).vertices) {
                EXPECT_GE(v.position.x, r.x - kEffectReach) << where;
                EXPECT_LE(v.position.x, r.x + r.width + kEffectReach) << where;
                EXPECT_GE(v.position.y, r.y - kEffectReach) << where;
                EXPECT_LE(v.position.y, r.y + r.height + kEffectReach) << where;
            }
            // The bar is 1.25 and not 1.5, so a caption partly held back by its box still counts
            // as grown: font size 20 counts from a drawn size of 25.
            if (t->drawnSize(r) >= 1.25f * float(t->fontSize())) ++grown;
        }
    }
    float drawnScale(const std::string& path) {
        sb::SceneObject* o = at(path);
        EXPECT_TRUE(o) << path;
        // A missing object or text gives 0, which also fails the callers' lower bounds.
        auto* t = o ? o->get<sb::ui::Text>() : nullptr;
        if (!t) return 0;
        return t->drawnSize(t->rectTransform().rect()) / float(t->fontSize());
    }
};

TEST_F(TextScaleLayout, TheMainMenuItsPanelsAndTheGameScreensFitAtOneAndAHalfTimes) {
    bringUp("00_MainMenu");
    scaleText(150);
    expectCaptionsInside("MainMenu");
    sb::SceneObject* settings = at("MainMenu")->find("SettingsPanel");
    ASSERT_TRUE(settings);
    settings->setActive(true);
    expectCaptionsInside("MainMenu/SettingsPanel");
    for (const char* page : {"GameOptions", "Accessibility"}) {
        sb::SceneObject* p = settings->find(page);
        ASSERT_TRUE(p) << page;
        p->setActive(true);
        expectCaptionsInside(p->path());
        EXPECT_GE(drawnScale(p->path() + "/Panel/Title"), 1.25f) << page;
        p->setActive(false);
    }
    EXPECT_GE(drawnScale("MainMenu/SettingsPanel/Panel/Accessibility/Caption"), 1.2f);

    UIManager* ui = world.findActive<UIManager>();
    ASSERT_TRUE(ui);
    for (const auto& s : ui->UIMenus) {
        ui->ShowMenu(s->UI_Name, true, false);
        expectCaptionsInside(s->UI_Gameobject->path());
    }
    EXPECT_GE(grown, 20);
    // front() is reached only when the check fails, that is with at least one error in the list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(TextScaleLayout, TheLevelAndCharacterScreensFitAtOneAndAHalfTimes) {
    for (const char* scene : {"03_LevelSelection", "02_CharacterSelection"}) {
        SCOPED_TRACE(scene);
        bringUp(scene);
        scaleText(150);
        // Starts anew for each scene, so the second cannot pass on captions counted in the first.
        grown = 0;
        for (sb::SceneObject* root : world.roots())
            if (root->activeSelf() && root->get<sb::ui::Canvas>()) expectCaptionsInside(root->path());
        EXPECT_GE(grown, 3);
    }
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

}  // namespace
