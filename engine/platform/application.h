#pragma once
// The app's main loop: parses the command line, makes the world and runs frames.
#include "engine/platform/run_choices.h"

namespace sb {

// `takeChoices` is how the game takes --level and --player; without it they are refused.
int runApplication(int argc, const char* const* argv, const RunChoicesHandler& takeChoices = {});

}  // namespace sb
