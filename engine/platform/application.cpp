#include "engine/platform/application.h"

#include <chrono>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/options.h"

namespace sb {

int runApplication(int argc, const char* const* argv) {
    ParseResult parsed = parseOptions(argc, argv);
    for (const auto& e : parsed.errors) std::fprintf(stderr, "sidebrawl: %s\n", e.c_str());
    if (!parsed.errors.empty()) return 2;
    const Options& o = parsed.options;
    if (o.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    Random::seed(o.seed ? *o.seed : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    World world;
    return runFrameLoop(world, o);
}

}  // namespace sb
