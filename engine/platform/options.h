#pragma once
// Command-line options of the app. Parsing never exits; errors come back as text.
#include <optional>
#include <string>
#include <vector>

namespace sb {

// A state dump written at the end of one frame (frames counted from 1).
struct FrameDump {
    long frame = 0;
    std::string file;
};

// A screenshot of every frame from `from` to `to` (counted from 1) into a folder.
struct FrameShots {
    long from = 0, to = 0;
    std::string dir;
};

struct Options {
    bool help = false;
    bool headless = false;
    std::optional<long> frames;      // run this many frames, then exit 0
    std::optional<double> seconds;   // run this long (game clock at the target rate), then exit 0
    std::optional<unsigned long long> seed;
    std::string dataDir;             // preferences and caches; empty: the platform default
    std::string screenshot;          // PNG written after the last frame
    int screenshotScale = 1;         // times the window's resolution
    std::string script;              // input script played as device input
    std::string record;              // input recording written here
    int windowWidth = 1280, windowHeight = 720;
    bool checkContent = false;       // load all content, report problems, exit
    std::string dumpStateFile;       // on exit, write the state dump here
    std::string scene;               // start in this scene instead of build index 0
    std::string input = "keyboard";  // first input device: keyboard, joypad or touch
    std::string contentOverlay;      // a folder whose files add to or replace content/'s
    std::vector<FrameDump> dumpStateAt;
    std::optional<int> level;        // the current level id for the run
    std::string player;              // the chosen character (a template under Characters/)
    std::string remoteConfig;        // a JSON file of remote configuration values
    std::string arenaEnemy;          // the arena's enemy (a template under Characters/Enemies/)
    std::optional<int> arenaEnemies; // how many enemies the arena makes
    std::optional<int> benchBrawl;   // time the brawl arena with this many enemies, print one line
    bool brawlPlayer = false;        // --bench-brawl in the ArenaFight scene: a player fights the crowd
    bool dev = false;                // developer mode (screenshots on the A key)
    bool noAds = false;              // no adverts and no rewarded offers this run
    bool gles = false;               // the window's context is OpenGL ES 3.0, as on phones
    std::optional<int> quality;      // the picture quality preset for the run, whatever is stored
    bool stats = false;              // print the frame's phases and the renderer's counts once a second
    std::optional<FrameShots> screenshotFrames;  // a PNG per frame; the clock steps at the target rate
    std::optional<std::string> autoplay;  // a bot plays: "" or "win", "lose" (checked by the game)
    int autoplayLevels = 1;          // levels the bot plays before it closes the game
    bool startupReport = false;      // print where start-up and scene loads spend their time
};

// The brawl benchmark's frames: warm-up first, then the measured ones.
inline constexpr int kBrawlWarmUpFrames = 60;
inline constexpr int kBrawlMeasuredFrames = 600;
inline constexpr int kArenaMaxEnemies = 2000;

struct ParseResult {
    Options options;
    std::vector<std::string> errors;  // one line each, naming the option
};

ParseResult parseOptions(int argc, const char* const* argv);
// Paths that cannot serve, one line each naming the option: a folder given as an output
// file, an output whose folder is missing, a file given as the data folder.
std::vector<std::string> checkOptionPaths(const Options& o);
std::string usageText();

}  // namespace sb
