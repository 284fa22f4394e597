#pragma once
// Runs the world's frames until the asked frame count or time, a quit, or for ever:
// headless at the target rate without waiting, or in a window paced to the target
// frame rate. Plays and records input scripts and takes the final screenshot.
#include <memory>
#include <string>

#include "engine/platform/options.h"
#include "engine/platform/window.h"

namespace sb {

class World;

// A window opened before the loop, or why it could not be: the loop reports that where
// it would have opened one itself, so the run fails at the same point either way.
struct OpenedWindow {
    std::unique_ptr<Window> window;
    std::string error;
};
OpenedWindow openWindow(const Options& options);

// Answers the process exit code. Without a window given, a windowed run opens its own.
int runFrameLoop(World& world, const Options& options, OpenedWindow opened = {});

}  // namespace sb
