/*
 * Checks the data folder functions against a real directory on disk. The fixture points the
 * process-wide folder setting into a fresh temporary folder, so its tests start with nothing
 * stored, and clears the setting afterwards. One test takes a file through its whole life, one
 * tries names that lead out of the folder, and the last checks the default and an explicit folder
 * without the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/data_folder.h"
#include "support/temp_folder.h"

using namespace sb;

namespace {

// The "data" directory is not created here. The first write has to create it, so its absence later
// proves that nothing was written.
struct PlatformDataFolder : ::testing::Test {
    test::TempFolder base;
    void SetUp() override { setDataFolder((base.path / "data").string()); }
    void TearDown() override { setDataFolder({}); }
};

TEST_F(PlatformDataFolder, WritesReadsReplacesAndDeletes) {
    std::string error;
    // The explicit length 5 keeps the bytes after the NUL, which a plain literal would cut off, so
    // the round trip covers binary content.
    std::string bytes("a\0b\xff\n", 5);
    ASSERT_TRUE(writeDataFile("icons/MoreAppIcon_0.png", bytes, error)) << error;
    EXPECT_TRUE(dataFileExists("icons/MoreAppIcon_0.png"));
    EXPECT_EQ(readDataFile("icons/MoreAppIcon_0.png", error), bytes);

    ASSERT_TRUE(writeDataFile("icons/MoreAppIcon_0.png", "second", error)) << error;
    EXPECT_EQ(readDataFile("icons/MoreAppIcon_0.png", error), "second");
    // The replacement leaves no temporary file beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(base.path / "data/icons"), {}), 1);

    ASSERT_TRUE(deleteDataFile("icons/MoreAppIcon_0.png", error)) << error;
    EXPECT_FALSE(dataFileExists("icons/MoreAppIcon_0.png"));
    EXPECT_TRUE(deleteDataFile("icons/MoreAppIcon_0.png", error)) << "deleting a missing file is no failure";

    EXPECT_FALSE(readDataFile("nothing.json", error));
    EXPECT_NE(error.find("nothing.json"), std::string::npos) << error;
}

TEST_F(PlatformDataFolder, NamesThatWouldLeaveTheFolderAreRefused) {
    std::ofstream(base.path / "outside.txt") << "keep";
    // "a/../../outside.txt" goes down one level and up two, ending beside the data folder, while
    // "icons/.." resolves to the folder itself. The length 3 keeps the NUL inside its name.
    for (const std::string& name : std::vector<std::string>{"../outside.txt", "a/../../outside.txt", "/etc/passwd", "", ".", "a//b", "a/./b",
                             "..\\outside.txt", std::string("a\0b", 3), "icons/.."}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(dataPath(name, error));
        EXPECT_NE(error.find("refused"), std::string::npos);
        error.clear();
        EXPECT_FALSE(writeDataFile(name, "x", error));
        EXPECT_FALSE(deleteDataFile(name, error));
        EXPECT_FALSE(readDataFile(name, error));
        EXPECT_FALSE(dataFileExists(name));
    }
    std::ifstream in(base.path / "outside.txt");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");
    // Refused writes must not even create the data folder as a side effect.
    EXPECT_FALSE(std::filesystem::exists(base.path / "data"));
}

TEST(PlatformDataFolderDefault, FollowsXdgDataHomeUnlessSet) {
    // The default is read once per run, so only check it is under a sidebrawl folder.
    setDataFolder({});
    EXPECT_EQ(std::filesystem::path(dataFolder()).filename(), "sidebrawl");
    setDataFolder("/tmp/elsewhere");
    EXPECT_EQ(dataFolder(), "/tmp/elsewhere");
    std::string error;
    EXPECT_EQ(dataPath("x/y.json", error), "/tmp/elsewhere/x/y.json");
    setDataFolder({});
}

}  // namespace
