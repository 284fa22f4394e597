#include "engine/platform/content_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

// Each case lays out some of: an unpacked copy (game/content), an install (usr/share/...)
// and the source tree's content (src/content), and runs the game from game/ or usr/bin/.
TEST(ContentFolder, TheFirstPlaceWithABuildListWins) {
    struct Case {
        const char* name;
        std::vector<const char*> buildLists;  // folders that hold a build.json
        std::vector<const char*> emptyFolders;
        const char* executable;
        const char* found;  // relative to the scratch folder; "" for none
    };
    const Case cases[] = {
        {"installed", {"usr/share/sidebrawl", "src/content"}, {}, "usr/bin/sidebrawl", "usr/share/sidebrawl"},
        {"unpacked beside the binary", {"game/content", "game/../share/sidebrawl"}, {}, "game/sidebrawl", "game/content"},
        {"a folder without a build list is passed over", {"src/content"}, {"usr/share/sidebrawl"}, "usr/bin/sidebrawl",
         "src/content"},
        {"the build tree falls back to the sources", {"src/content"}, {}, "build/release/sidebrawl", "src/content"},
        {"nowhere", {}, {"usr/share/sidebrawl", "src/content"}, "usr/bin/sidebrawl", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        for (const char* f : c.buildLists) dir.write(std::string(f) + "/build.json", R"({"scenes": []})");
        for (const char* f : c.emptyFolders) dir.write(std::string(f) + "/notes.txt", "");
        sb::ContentSearch s = sb::findContentFolder(dir.file(c.executable), dir.file("src/content"));
        EXPECT_EQ(s.found, *c.found ? dir.file(c.found) : "");
        ASSERT_FALSE(s.tried.empty());
        EXPECT_EQ(s.tried.back(), *c.found ? dir.file(c.found) : dir.file("src/content")) << "looks no further";
    }
}

TEST(ContentFolder, ARelativeExecutableIsTakenFromTheWorkingDirectory) {
    sb::ContentSearch s = sb::findContentFolder("sidebrawl", "");
    ASSERT_EQ(s.tried.size(), 2u);
    EXPECT_EQ(s.tried[0].front(), '/') << s.tried[0];
}

}  // namespace
