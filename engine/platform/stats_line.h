#pragma once
// The read-out of --stats, one line a second: each phase of the frame in milliseconds
// (the mean over the frames of the second and the largest) and the renderer's counts of
// the last frame.
#include <cstddef>
#include <cstdio>

#include "engine/core/phase_clock.h"

namespace sb {

struct RenderStats;

void printStatsLine(std::FILE* out, const PhaseWindow& window, const RenderStats& render, size_t objects);

}  // namespace sb
