/*
 * Runs the layer checker as a separate process on small source trees built on disk, and judges it
 * by its exit status and a phrase in its output. Each case lays its own files over a shared tree
 * that passes, writes the result into a new temporary folder and hands that folder to the tool.
 * The expected status is 0 for a tree that keeps its layers, 1 for an include or folder that
 * breaks them, and 2 for a table whose own rows are out of order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/run_app.h"
#include "support/temp_folder.h"

namespace {

// Floors run from the bottom up, and a row may rest only on folders that have a row above it.
// Resting carries through: engine/render names just engine/ui, yet its include of
// engine/core/log.h passes, because engine/ui rests on engine/core.
const char* kTable = R"(# Layers

| Folder | Rests on |
|---|---|
| `engine/core` | |
| `engine/ui` | `engine/core` |
| `engine/render` | `engine/ui` |
| `game/units` | `engine/render` |
| `app` | `game/units` |

Text after the table.
)";

// A tiny tree that keeps its layers; each case adds or replaces files in it.
const std::map<std::string, std::string> kTree = {
    {"docs/architecture.md", kTable},
    {"engine/core/log.h", "#pragma once\n"},
    {"engine/core/detail/json.h", "#pragma once\n#include <nlohmann/json.hpp>\n"},
    {"engine/core/log.cpp", "#include \"engine/core/log.h\"\n#include \"engine/core/detail/json.h\"\n"},
    {"engine/render/renderer.h", "#pragma once\n#include \"engine/core/log.h\"  // two floors down\n"},
    {"engine/render/gl.cpp", "#include <GL/glew.h>\n#include \"engine/render/renderer.h\"\n"},
    {"game/units/unit.cpp", "#include <vector>\n#include \"engine/render/renderer.h\"\n"},
    {"app/main.cpp", "#include \"game/units/unit.h\"\n#include \"engine/core/log.h\"\n"},
};

// `files` is laid over kTree, so a path already there is replaced and a new one added; `says` need
// only occur somewhere in the output.
struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    int code;
    const char* says;
};

// The number after a path is the line of the include, counted from 1: time.cpp holds a comment,
// <cmath> and then the include at fault, hence ":3:".
TEST(LayerCheck, NamesTheFileLineAndRuleOfEveryIncludeAgainstTheTable) {
    const Case cases[] = {
        {"a tree that keeps its layers", {}, 0, "every include on its floor"},
        {"an include one floor up",
         {{"engine/core/time.cpp", "// the clock\n#include <cmath>\n#include \"engine/render/renderer.h\"\n"}}, 1,
         "engine/core/time.cpp:3: includes engine/render/renderer.h: engine/core rests on nothing, not on engine/render"},
        {"the engine reaching into the game", {{"engine/render/hud.cpp", "#include \"game/units/unit.h\"\n"}}, 1,
         "engine/render/hud.cpp:1: includes game/units/unit.h: engine/render rests on engine/ui (and what those rest "
         "on), not on game/units"},
        {"a folder the table does not place", {{"engine/net/web.cpp", "#include \"engine/core/log.h\"\n"}}, 1,
         "engine/net/web.cpp:1: its folder engine/net is on no floor"},
        {"another floor's detail header", {{"game/units/save.cpp", "#include \"engine/core/detail/json.h\"\n"}}, 1,
         "game/units/save.cpp:1: includes engine/core/detail/json.h: a detail/ header is private to engine/core"},
        {"a library in an engine header", {{"engine/render/gl.h", "#pragma once\n#include <GL/glew.h>\n"}}, 1,
         "engine/render/gl.h:2: includes <GL/glew.h>: an engine header shows no library type"},
        {"a library in the game", {{"game/units/body.cpp", "#include <btBulletDynamicsCommon.h>\n"}}, 1,
         "game/units/body.cpp:1: includes <btBulletDynamicsCommon.h>: library headers belong to the engine's .cpp"},
        {"a path relative to the file", {{"engine/render/mesh.cpp", "#include \"renderer.h\"\n"}}, 1,
         "engine/render/mesh.cpp:1: includes \"renderer.h\": name it from the checkout"},
        {"a table that rests a floor on one above it",
         {{"docs/architecture.md", "| Folder | Rests on |\n|---|---|\n| `engine/core` | `engine/ui` |\n"
                                   "| `engine/ui` | `engine/core` |\n"}},
         2, "docs/architecture.md:3: engine/core rests on engine/ui, which has no row above it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sb::test::TempFolder root;
        // A copy for each case, so that one case's files do not reach the next.
        auto files = kTree;
        for (const auto& [path, text] : c.files) files[path] = text;
        for (const auto& [path, text] : files) {
            std::filesystem::create_directories((root.path / path).parent_path());
            // The unnamed stream closes at the end of this statement, so the file's text is
            // written out before the tool starts.
            std::ofstream(root.path / path) << text;
        }
        test::AppRun run = test::runProgram(test::layerCheckPath(), root.str());
        EXPECT_EQ(run.code, c.code) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

}  // namespace
