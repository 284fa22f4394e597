#pragma once
// Runs the world's frames until the asked frame count or time, a quit, or for ever:
// headless at the target rate without waiting, or in a window paced to the target
// frame rate. Plays and records input scripts and takes the final screenshot.
#include "engine/platform/options.h"

namespace sb {

class World;

// Answers the process exit code.
int runFrameLoop(World& world, const Options& options);

}  // namespace sb
