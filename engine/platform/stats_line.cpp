/*
 * Prints one STATS line from a window of phase times and the renderer's counts, flushed so a pipe
 * gets it at once.
 */
#include "engine/platform/stats_line.h"

#include "engine/render/renderer.h"

namespace sb {

void printStatsLine(std::FILE* out, const PhaseWindow& w, const RenderStats& r, size_t objects) {
    // Written piece by piece with printf alone: the read-out allocates nothing.
    std::fprintf(out, "STATS frames=%d frame_ms=%.2f/%.2f", w.frames, w.frameMeanUs() / 1000, w.frameMaxUs / 1000);
    // Pairs read mean/largest, turned from microseconds into milliseconds: 16667 prints as 16.67.
    for (int i = 0; i < kFramePhaseCount; ++i) {
        auto p = FramePhase(i);
        std::fprintf(out, " %s=%.2f/%.2f", framePhaseName(p), w.meanUs(p) / 1000, w.maxOf(p) / 1000);
    }
    std::fprintf(out, " objects=%zu meshes=%d draws=%d shadow_draws=%d triangles=%ld\n", objects, r.meshes, r.drawCalls,
                 r.shadowDrawCalls, r.triangles);
    std::fflush(out);
}

}  // namespace sb
