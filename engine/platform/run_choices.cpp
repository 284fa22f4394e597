/*
 * Keeps one process-wide handler, set by the game, and passes a run's choices to it.
 */
#include "engine/platform/run_choices.h"

namespace sb {

namespace {
RunChoicesHandler& handler() {
    // Built on first use, so setting it from another file's static initialiser works too.
    static RunChoicesHandler h;
    return h;
}
}  // namespace

void setRunChoicesHandler(RunChoicesHandler h) { handler() = std::move(h); }

bool applyRunChoices(World& world, const RunChoices& choices, std::string& error) {
    if (!choices.any()) return true;
    if (!handler()) {
        error = "--level and --player need the game, and this build has none";
        return false;
    }
    return handler()(world, choices, error);
}

}  // namespace sb
