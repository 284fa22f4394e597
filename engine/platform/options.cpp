/*
 * Turns the command line into an Options value and a list of error texts, going on after a mistake
 * so that one run can report several. parseOptions reads the arguments in order, then hands the
 * same ParseResult to the arena and autoplay checks, which judge combinations and fill in what one
 * option implies for another. checkOptionPaths is a separate step for the finished options and
 * looks at the places to be written to. Nothing is printed here; the caller gets the texts.
 */
#include "engine/platform/options.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/input/active_device.h"
#include "engine/render/quality.h"

namespace sb {

namespace {

// Accepts the text only if all of it is a number that fits T: "12" passes, while "", " 12", "+12",
// "12x" and a number too large for T fail. For "12x" the 12 is already stored when false is
// returned, so callers parse into a local and copy it to the options only after the check.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
}

// The arena options belong to the Arena scene; the benchmark runs it for a count of
// frames of its own.
void checkArenaOptions(ParseResult& r) {
    Options& o = r.options;
    const bool arenaScene = o.scene == "Arena" || o.scene == "ArenaFight";
    if (o.brawlPlayer && !o.benchBrawl) r.errors.push_back("--brawl-player is for --bench-brawl only; add --bench-brawl N");
    // The checks in this branch must come before its assignments: once the benchmark has filled in
    // its own scene, enemies and frames, they could not be told from values given by the user.
    if (o.benchBrawl) {
        if (!o.scene.empty() && !arenaScene)
            r.errors.push_back("--bench-brawl runs the Arena scene, not '" + o.scene + "'; drop --scene");
        if (o.arenaEnemies) r.errors.push_back("--bench-brawl N gives the number of enemies; drop --arena-enemies");
        if (o.frames || o.seconds)
            r.errors.push_back("--bench-brawl runs " + std::to_string(kBrawlWarmUpFrames + kBrawlMeasuredFrames) +
                               " frames of its own; drop --frames and --seconds");
        // The condition is "brawlPlayer or ArenaFight named", so `--bench-brawl 50 --scene
        // ArenaFight` keeps the fight scene even without --brawl-player.
        o.scene = o.brawlPlayer || o.scene == "ArenaFight" ? "ArenaFight" : "Arena";
        if (o.brawlPlayer) o.noAds = true;  // a timed run shows no adverts
        o.arenaEnemies = o.benchBrawl;
        // This count is what ends the benchmark: the frame loop stops on it like on a --frames
        // value.
        o.frames = kBrawlWarmUpFrames + kBrawlMeasuredFrames;
    } else if ((!o.arenaEnemy.empty() || o.arenaEnemies) && !arenaScene) {
        // With both options given only --arena-enemies is named, so one forgotten --scene yields
        // one message. `--arena-enemies 0` counts as given, since the test is for presence and not
        // for the number.
        r.errors.push_back(std::string(o.arenaEnemies ? "--arena-enemies" : "--arena-enemy") +
                           " is for the Arena scene only; add --scene Arena");
    }
}

// The bot plays the game scene, and it alone drives the input.
void checkAutoplayOptions(ParseResult& r) {
    Options& o = r.options;
    if (!o.autoplay) {
        // A count of 1 is taken as not given: without --autoplay, `--autoplay-levels 3` is refused
        // and `--autoplay-levels 1` passes.
        if (o.autoplayLevels != 1) r.errors.push_back("--autoplay-levels is for --autoplay runs; add --autoplay");
        return;
    }
    if (!o.script.empty()) r.errors.push_back("--autoplay and --script both drive the input; give one");
    // Filled in only when still empty, so a scene named by the user, or set for the benchmark just
    // before, stays.
    if (o.scene.empty()) o.scene = "01_Game";
}

}  // namespace

// Written by hand and not read by the parser: a new option needs a line here and a branch in
// parseOptions. Limits and defaults are spelled out too, such as the 0 to 2000 enemies, and must
// be changed along with the constants they repeat.
std::string usageText() {
    return "Usage: sidebrawl [options]\n"
           "  --help              show this text\n"
           "  --headless          no window, no GL, no sound device\n"
           "  --frames N          run N frames, then exit\n"
           "  --seconds S         run S seconds of game clock, then exit\n"
           "  --seed N            make all randomness reproducible\n"
           "  --data-dir DIR      where preferences and caches live\n"
           "  --window WxH        window size in pixels (default 1280x720)\n"
           "  --screenshot FILE   save a PNG after the last frame (--frames N), then exit\n"
           "  --screenshot-scale N  the screenshot at N times the window's resolution\n"
           "  --screenshot-frames A:B:DIR  save frames A to B as DIR/frame_NNNNN.png; the clock steps\n"
           "                      at the target rate, so runs repeat frame for frame\n"
           "  --stats             print the frame's phases (ms) and the renderer's counts once a second\n"
           "  --script FILE       play an input script as device input\n"
           "  --record FILE       write the session's device input as an input script\n"
           "  --scene NAME        start in the named scene instead of build index 0\n"
           "  --dump-state FILE   on exit, write the world's state as JSON to FILE\n"
           "  --check-content     load all content, report every problem, exit non-zero on any\n"
           "  --input DEVICE      keyboard (default), joypad or touch; keyboard and joypad follow use\n"
           "  --content DIR       files of DIR add to or replace those of content/ for this run\n"
           "  --dump-state-at FRAME:FILE  write the state dump at the end of frame FRAME (repeatable)\n"
           "  --level N           start with level id N current, as the level selection would\n"
           "  --player NAME       play the character Characters/NAME, as the character selection would\n"
           "  --remote-config FILE  take the remote configuration values from a JSON file\n"
           "  --dev               developer mode: the A key saves a screenshot (<n>.png in the data folder)\n"
           "  --no-ads            no adverts and no rewarded-video offers this run\n"
           "  --gles              draw through OpenGL ES 3.0, as on phones, instead of desktop GL\n"
           "  --autoplay[=lose]   a bot plays the game scene (01_Game unless --scene) through the\n"
           "                      --input device: to win, or with =lose to be beaten; it closes the\n"
           "                      game once the level's end screen has shown the coins\n"
           "  --autoplay-levels N the bot plays N levels in a row (Next Level, Try Again) first\n"
           "  --startup-report    print STARTUP and SCENELOAD lines: where start-up and scene loads spend their time\n"
           "  --arena-enemy NAME  the Arena scene's enemies are Characters/Enemies/NAME\n"
           "  --arena-enemies N   the Arena scene makes N enemies (0 to 2000)\n"
           "  --bench-brawl N     time the Arena with N enemies (--headless: the fixed step without\n"
           "                      drawing; else the whole drawn frame), print one BRAWL line, exit\n"
           "  --brawl-player      with --bench-brawl: the ArenaFight scene, a player with the HUD\n"
           "                      fighting the crowd by script, the crowd striking back\n"
           "  --quality NAME      picture quality Low, Medium or High for this run, whatever the\n"
           "                      settings say (the stored setting is left alone)\n";
}

// Starts at 1 because argv[0] is the program. A repeated option overwrites its earlier value,
// except --dump-state-at, which collects. Combinations are judged after the loop, so the order of
// the options does not matter to them. The options may be half filled when `errors` is not empty,
// so look at the errors first.
ParseResult parseOptions(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves `i` past it, so the loop does not read it as an
        // option. It is taken as it stands, even with leading dashes. At the end of the line it
        // records the error itself and answers nullopt, which is why callers have no else branch
        // for that.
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
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--no-ads") {
            o.noAds = true;
        } else if (a == "--gles") {
            o.gles = true;
        } else if (a == "--brawl-player") {
            o.brawlPlayer = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--screenshot-frames") {
            if (auto v = value("A:B:DIR")) {
                auto c1 = v->find(':');
                // If the first colon is missing, c2 becomes npos as well, so the one test of c2
                // below covers both. For "1:3:out" the colons are at 1 and 3, giving 1, 3 and
                // "out"; further colons stay part of the folder name.
                auto c2 = c1 == std::string::npos ? c1 : v->find(':', c1 + 1);
                long from = 0, to = 0;
                if (c2 != std::string::npos && parseNumber(v->substr(0, c1), from) &&
                    parseNumber(v->substr(c1 + 1, c2 - c1 - 1), to) && from >= 1 && to >= from && c2 + 1 < v->size())
                    o.screenshotFrames = FrameShots{from, to, v->substr(c2 + 1)};
                else
                    r.errors.push_back("--screenshot-frames expects A:B:DIR with frames 1 <= A <= B, got '" + *v + "'");
            }
        } else if (a == "--autoplay" || a.starts_with("--autoplay=")) {
            // "--autoplay" has 10 characters and the form with "=" 11, so "--autoplay=lose" leaves
            // "lose" and the bare option an empty text. The value is set either way, since its
            // presence is what turns the bot on.
            o.autoplay = a.size() > 10 ? a.substr(11) : std::string();
        } else if (a == "--autoplay-levels") {
            if (auto v = value("a number of levels")) {
                int n = 0;
                if (parseNumber(*v, n) && n >= 1) o.autoplayLevels = n;
                else r.errors.push_back("--autoplay-levels expects a whole number of levels from 1, got '" + *v + "'");
            }
        } else if (a == "--startup-report") {
            o.startupReport = true;
        } else if (a == "--frames") {
            if (auto v = value("a number of frames")) {
                long n = 0;
                // 0 is accepted here and runs no frame; the frame loop refuses it together with
                // --screenshot.
                if (parseNumber(*v, n) && n >= 0) o.frames = n;
                else r.errors.push_back("--frames expects a whole number of frames, got '" + *v + "'");
            }
        } else if (a == "--seconds") {
            if (auto v = value("a number of seconds")) {
                double s = 0;
                // Fractions and exponents pass, such as 2.5 or 1e2. "nan" parses too but fails the
                // comparison with 0, so it is refused.
                if (parseNumber(*v, s) && s >= 0) o.seconds = s;
                else r.errors.push_back("--seconds expects a number of seconds, got '" + *v + "'");
            }
        } else if (a == "--seed") {
            if (auto v = value("a seed")) {
                unsigned long long s = 0;
                // from_chars takes a minus sign for signed types only, so "-1" is refused instead
                // of wrapping round to a huge seed.
                if (parseNumber(*v, s)) o.seed = s;
                else r.errors.push_back("--seed expects a whole number, got '" + *v + "'");
            }
        } else if (a == "--data-dir") {
            if (auto v = value("a folder")) {
                if (v->empty()) r.errors.push_back("--data-dir expects a folder, got an empty text");
                else o.dataDir = *v;
            }
        } else if (a == "--screenshot" || a == "--script" || a == "--record") {
            if (auto v = value("a file")) {
                // The nested choice picks one of three strings as the target of the assignment, so
                // an option added to this branch needs its own arm; otherwise its file would land
                // in `record`.
                if (v->empty()) r.errors.push_back(a + " expects a file, got an empty text");
                else (a == "--screenshot" ? o.screenshot : a == "--script" ? o.script : o.record) = *v;
            }
        } else if (a == "--screenshot-scale") {
            if (auto v = value("a whole number")) {
                int n = 0;
                if (parseNumber(*v, n) && n >= 1 && n <= 8) o.screenshotScale = n;
                else r.errors.push_back("--screenshot-scale expects a whole number from 1 to 8, got '" + *v + "'");
            }
        } else if (a == "--window") {
            if (auto v = value("a size like 1280x720")) {
                auto x = v->find('x');
                int w = 0, h = 0;
                // For "1280x720" the x is at 4, leaving "1280" and "720". "1280x720x2" fails, as
                // "720x2" is not a number as a whole. Both sides are tested before either is
                // stored, so a bad size leaves the earlier one untouched.
                if (x != std::string::npos && parseNumber(v->substr(0, x), w) && parseNumber(v->substr(x + 1), h) &&
                    w >= 16 && h >= 16 && w <= 16384 && h <= 16384) {
                    o.windowWidth = w;
                    o.windowHeight = h;
                } else {
                    r.errors.push_back("--window expects a size like 1280x720, got '" + *v + "'");
                }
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
        } else if (a == "--input") {
            if (auto v = value("a device")) {
                // The lookup serves only as a check; the name itself is stored.
                if (inputDeviceFromName(*v)) o.input = *v;
                else r.errors.push_back("--input expects keyboard, joypad or touch, got '" + *v + "'");
            }
        } else if (a == "--content") {
            if (auto v = value("a folder")) {
                std::error_code ec;
                // The path is made absolute now, so it no longer depends on the working directory.
                // With `ec` passed, a folder that cannot be examined counts as none and gives the
                // message instead of an exception.
                if (!std::filesystem::is_directory(*v, ec)) r.errors.push_back("--content expects a folder, got '" + *v + "'");
                else o.contentOverlay = std::filesystem::absolute(*v).lexically_normal().generic_string();
                // Normalising keeps a final slash, so "mods/" would differ from "mods"; dropping
                // it gives both the same text.
                if (o.contentOverlay.ends_with('/')) o.contentOverlay.pop_back();
            }
        } else if (a == "--dump-state-at") {
            if (auto v = value("FRAME:FILE")) {
                auto colon = v->find(':');
                long n = 0;
                // Split at the first colon, so "120:a:b.json" means frame 120 and the file
                // "a:b.json". Frame 0 is refused because the loop counts its first finished frame
                // as 1, and an empty file name fails the last test.
                if (colon != std::string::npos && parseNumber(v->substr(0, colon), n) && n >= 1 && colon + 1 < v->size())
                    o.dumpStateAt.push_back({n, v->substr(colon + 1)});
                else
                    r.errors.push_back("--dump-state-at expects FRAME:FILE with a frame number of 1 or more, got '" + *v + "'");
            }
        } else if (a == "--level") {
            if (auto v = value("a level id")) {
                int n = 0;
                if (parseNumber(*v, n) && n >= 0) o.level = n;
                else r.errors.push_back("--level expects a level id (a whole number from 0), got '" + *v + "'");
            }
        } else if (a == "--player") {
            if (auto v = value("a character name")) {
                if (v->empty()) r.errors.push_back("--player expects a character name, got an empty text");
                else o.player = *v;
            }
        } else if (a == "--remote-config") {
            if (auto v = value("a file")) {
                std::error_code ec;
                // Checks only that the file is there; its contents are not read at this point.
                if (!std::filesystem::is_regular_file(*v, ec)) r.errors.push_back("--remote-config expects a file, got '" + *v + "'");
                else o.remoteConfig = *v;
            }
        } else if (a == "--arena-enemy") {
            if (auto v = value("an enemy name")) {
                if (v->empty()) r.errors.push_back("--arena-enemy expects an enemy name, got an empty text");
                else o.arenaEnemy = *v;
            }
        } else if (a == "--arena-enemies" || a == "--bench-brawl") {
            if (auto v = value("a number of enemies")) {
                int n = 0;
                // A benchmark needs at least one enemy, while an empty arena is allowed. The
                // message is built from the same `least` and maximum as the test, so the two
                // cannot drift apart.
                int least = a == "--bench-brawl" ? 1 : 0;
                if (parseNumber(*v, n) && n >= least && n <= kArenaMaxEnemies)
                    (a == "--bench-brawl" ? o.benchBrawl : o.arenaEnemies) = n;
                else
                    r.errors.push_back(a + " expects a number of enemies from " + std::to_string(least) + " to " +
                                       std::to_string(kArenaMaxEnemies) + ", got '" + *v + "'");
            }
        } else if (a == "--quality") {
            if (auto v = value("a quality name")) {
                auto presets = qualityPresets();
                // Stores the index of the preset, not its name, so the setting depends on the
                // order of the presets. The comparison is exact: "low" does not match "Low".
                for (size_t q = 0; q < presets.size(); ++q)
                    if (*v == presets[q].name) o.quality = int(q);
                if (!o.quality) r.errors.push_back("--quality expects Low, Medium or High, got '" + *v + "'");
            }
        } else {
            r.errors.push_back("unknown option '" + a + "' (see --help)");
        }
    }
    // Runs before the autoplay check, which may fill in the scene. So `--autoplay --arena-enemies
    // 5` without --scene is still judged on an empty scene and refused.
    checkArenaOptions(r);
    if (o.gles && o.headless) r.errors.push_back("--gles needs a window; drop --headless");
    checkAutoplayOptions(r);
    return r;
}

// Answers one text for each unusable path, and an empty list when there is nothing to report. It
// creates no file or folder. The shared `ec` is there to keep the queries from throwing; a query
// that fails simply answers false.
std::vector<std::string> checkOptionPaths(const Options& o) {
    namespace fs = std::filesystem;
    std::vector<std::string> errors;
    std::error_code ec;
    // Checked before the run, so a long scripted run does not end in a write that fails.
    auto output = [&](const char* option, const std::string& file) {
        // An empty name means that the option was not given.
        if (file.empty()) return;
        fs::path dir = fs::path(file).parent_path();
        // A bare name such as "shot.png" has an empty parent path and goes to the working
        // directory, so the folder test is left out for it. An existing file is no error.
        if (fs::is_directory(file, ec)) errors.push_back(std::string(option) + ": " + file + ": is a folder, not a file");
        else if (!dir.empty() && !fs::is_directory(dir, ec))
            errors.push_back(std::string(option) + ": " + file + ": cannot write, its folder does not exist");
    };
    output("--record", o.record);
    output("--dump-state", o.dumpStateFile);
    output("--screenshot", o.screenshot);
    for (const FrameDump& d : o.dumpStateAt) output("--dump-state-at", d.file);
    // The pictures' folder must exist already, as the frame loop only appends a file name to it.
    if (o.screenshotFrames && !fs::is_directory(o.screenshotFrames->dir, ec))
        errors.push_back("--screenshot-frames: " + o.screenshotFrames->dir + ": is not a folder");
    // Only something that exists and is not a folder is refused; a data folder that does not exist
    // yet passes.
    if (!o.dataDir.empty() && fs::exists(o.dataDir, ec) && !fs::is_directory(o.dataDir, ec))
        errors.push_back("--data-dir: " + o.dataDir + ": is a file, not a folder");
    return errors;
}

}  // namespace sb
