#include "engine/platform/application.h"

#include <chrono>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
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
    if (!o.headless) {
        std::fprintf(stderr, "sidebrawl: this build has no window yet; run it with --headless\n");
        return 3;
    }

    Random::seed(o.seed ? *o.seed : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    World world;
    // Headless runs step the clock at the target rate without waiting for it.
    auto frameSeconds = [&] {
        int rate = world.time().targetFrameRate;
        return rate > 0 ? 1.0f / float(rate) : 1.0f / 60.0f;
    };
    long frames = 0;
    while (true) {
        if (o.frames && frames >= *o.frames) break;
        if (o.seconds && world.time().realtimeSinceStartup + 1e-9 >= *o.seconds) break;
        world.frame(frameSeconds());
        ++frames;
    }
    log("sidebrawl: ran ", frames, " frames");
    return 0;
}

}  // namespace sb
