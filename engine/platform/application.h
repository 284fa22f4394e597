#pragma once
// The app's main loop: parses the command line, makes the world and runs frames.

namespace sb {

int runApplication(int argc, const char* const* argv);

}  // namespace sb
