/*
 * Times two costs of the UI toolkit on a menu of N buttons: painting it and tapping it. Menu
 * builds the world and keeps a pointer to its event system, which the tap benchmark feeds with
 * pointer events. The paint benchmark goes through UiSystem into a painter that just counts
 * vertices, so no drawing backend is in the figure.
 */
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

using namespace sb;
using namespace sb::ui;

namespace {

// A menu of `rows` buttons (image + caption) in a column, three levels below the canvas.
struct Menu {
    World world;
    // Points into the world above, so it is valid only as long as this Menu.
    EventSystem* events = nullptr;

    explicit Menu(int rows) {
        SceneObject* root = world.create("UI");
        root->add<Canvas>();
        events = world.create("EventSystem")->add<EventSystem>();
        SceneObject* panel = world.create("panel", root);
        RectTransform::of(*panel).stretchToParent();
        SceneObject* column = world.create("column", panel);
        RectTransform::of(*column).sizeDelta = {400, 10};
        auto* group = column->add<LayoutGroup>();
        group->fitHeight = true;
        group->spacing = 2;
        for (int i = 0; i < rows; ++i) {
            SceneObject* b = world.create("button", column);
            RectTransform::of(*b).sizeDelta = {400, 6};
            b->add<Image>();
            b->add<Button>();
            SceneObject* caption = world.create("caption", b);
            RectTransform::of(*caption).stretchToParent();
            caption->add<Text>()->setText("Level " + std::to_string(i));
        }
    }
};

// Counts what it is given, so the figure is the toolkit's own work.
struct CountingPainter : UiPainter {
    // begin() resets it, so after a paint it holds the count of that paint alone.
    size_t vertices = 0;
    void begin(Vec2) override { vertices = 0; }
    void drawMesh(const UiMesh& mesh, const std::shared_ptr<Asset>&) override { vertices += mesh.vertices.size(); }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void end() override {}
};

void BM_UiPaint(benchmark::State& state) {
    Menu menu(int(state.range(0)));
    CountingPainter painter;
    UiSystem& ui = UiSystem::of(menu.world);
    // One paint outside the timing, so work done just the first time stays out of the loop.
    ui.paint(painter);
    for (auto _ : state) {
        ui.paint(painter);
        benchmark::DoNotOptimize(painter.vertices);
    }
    // Two items per row, the image and its caption: 20 rows count as 40 items per paint.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_UiPaint)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_UiTap(benchmark::State& state) {
    Menu menu(int(state.range(0)));
    for (auto _ : state) {
        // Down and up share pointer 0 and one position, so the pair forms a tap and not a drag.
        menu.events->pointerDown(0, {640, 360});
        menu.events->pointerUp(0, {640, 360});
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UiTap)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
