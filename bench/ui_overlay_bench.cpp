/*
 * Times painting a column-free list of captioned images through UiSystem and OverlayPainter into
 * an Overlay, and reports how many batches come out. No window is opened and nothing is sent to a
 * GPU; the batches are just counted.
 */
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/platform/ui_bridge.h"
#include "engine/render/overlay.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

using namespace sb;

namespace {

// `rows` captioned panels painted through the overlay with the bundled font: the
// interface's per-frame cost up to what the GL backend receives.
void BM_UiPaintOntoOverlay(benchmark::State& state) {
    useDefaultUiFont();
    World world;
    SceneObject* root = world.create("UI");
    root->add<ui::Canvas>();
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject* b = world.create("row", root);
        ui::RectTransform::of(*b).sizeDelta = {400, 30};
        b->add<ui::Image>();
        SceneObject* caption = world.create("caption", b);
        ui::RectTransform::of(*caption).stretchToParent();
        caption->add<ui::Text>()->setText("Level " + std::to_string(i));
    }
    ui::UiSystem& ui = ui::UiSystem::of(world);
    Overlay overlay;
    size_t batches = 0;
    for (auto _ : state) {
        // The overlay is kept between iterations and begins a new frame each time, while the
        // painter is made anew for each paint.
        overlay.beginFrame({1280, 720});
        OverlayPainter painter(overlay);
        ui.paint(painter);
        batches = overlay.batches().size();
        benchmark::DoNotOptimize(batches);
    }
    state.counters["batches"] = double(batches);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
    // The fallback font is static state, so it is cleared here and does not carry over into
    // benchmarks that run later in the process.
    ui::UiFont::setFallback(nullptr);
}
BENCHMARK(BM_UiPaintOntoOverlay)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
