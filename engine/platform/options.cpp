#include "engine/platform/options.h"

#include <charconv>
#include <cstring>

namespace sb {

namespace {

template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
}

}  // namespace

std::string usageText() {
    return "Usage: sidebrawl [options]\n"
           "  --help              show this text\n"
           "  --headless          no window, no GL, no sound device\n"
           "  --frames N          run N frames, then exit\n"
           "  --seconds S         run S seconds of game clock, then exit\n"
           "  --seed N            make all randomness reproducible\n"
           "  --data-dir DIR      where preferences and caches live\n"
           "  --scene NAME        start in the named scene instead of build index 0\n"
           "  --dump-state FILE   on exit, write the world's state as JSON to FILE\n"
           "  --check-content     load all content, report every problem, exit non-zero on any\n";
}

ParseResult parseOptions(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                r.errors.push_back(a + " needs " + what);
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (auto v = value("a number of frames")) {
                long n = 0;
                if (parseNumber(*v, n) && n >= 0) o.frames = n;
                else r.errors.push_back("--frames expects a whole number of frames, got '" + *v + "'");
            }
        } else if (a == "--seconds") {
            if (auto v = value("a number of seconds")) {
                double s = 0;
                if (parseNumber(*v, s) && s >= 0) o.seconds = s;
                else r.errors.push_back("--seconds expects a number of seconds, got '" + *v + "'");
            }
        } else if (a == "--seed") {
            if (auto v = value("a seed")) {
                unsigned long long s = 0;
                if (parseNumber(*v, s)) o.seed = s;
                else r.errors.push_back("--seed expects a whole number, got '" + *v + "'");
            }
        } else if (a == "--data-dir") {
            if (auto v = value("a folder")) {
                if (v->empty()) r.errors.push_back("--data-dir expects a folder, got an empty text");
                else o.dataDir = *v;
            }
        } else if (a == "--check-content") {
            o.checkContent = true;
        } else if (a == "--dump-state") {
            if (auto v = value("a file name")) {
                if (v->empty()) r.errors.push_back("--dump-state expects a file name, got an empty text");
                else o.dumpStateFile = *v;
            }
        } else if (a == "--scene") {
            if (auto v = value("a scene name")) {
                if (v->empty()) r.errors.push_back("--scene expects a scene name, got an empty text");
                else o.scene = *v;
            }
        } else {
            r.errors.push_back("unknown option '" + a + "' (see --help)");
        }
    }
    return r;
}

}  // namespace sb
