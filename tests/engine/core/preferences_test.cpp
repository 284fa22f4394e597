/*
 * Checks that preferences reach the disk with every change and that a broken write or a damaged
 * file does not silently lose them. Each test on disk works in its own temporary folder and opens
 * a second store on it, so that values must come from the file and not from memory. Damage is made
 * by writing raw bytes over the file, and the single logged error is compared with what was found,
 * where the bad file was kept and what the store fell back to.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/preferences.h"

using namespace sb;
namespace fs = std::filesystem;

namespace {

// Owns a new folder and removes it with everything inside on destruction. It should be declared
// before the stores that use it, so that it outlives them.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the unique name over the X characters in place, so this must be a
        // writable array and not a pointer to a literal.
        char t[] = "/tmp/sb-prefs-XXXXXX";
        path_ = ::mkdtemp(t);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Reads in binary mode so that the result can be compared byte for byte with the damage that was
// written.
std::string readAll(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file, and an empty text leaves it with no bytes. The temporary stream is
// closed at the end of the statement, so the next line sees the finished file.
void writeAll(const std::string& f, const std::string& text) { std::ofstream(f, std::ios::binary) << text; }

}  // namespace

TEST(Prefs, AbsentKeysReadTheDefaultAndChangesPersist) {
    TempFolder dir;
    {
        Preferences p;
        // Neither "nested" nor "data" exists yet, so the store has to create both levels.
        p.open(dir.path() + "/nested/data");
        EXPECT_EQ(p.getInt("Coins"), 0);
        EXPECT_EQ(p.getInt("Character1", 7), 7);
        EXPECT_FALSE(p.hasKey("Coins"));
        p.setInt("Coins", 400);
        p.setInt("LevelsUnlocked", 3);
        p.setInt("Gone", 1);
        // No save is called: the scope ends here, and the next store must find the two values and
        // no trace of the deleted key.
        p.deleteKey("Gone");
    }
    Preferences again;
    again.open(dir.path() + "/nested/data");
    EXPECT_EQ(again.getInt("Coins"), 400);
    EXPECT_EQ(again.getInt("LevelsUnlocked"), 3);
    EXPECT_FALSE(again.hasKey("Gone"));
}

TEST(Prefs, WithoutAFolderValuesStayInMemory) {
    Preferences p;
    p.setInt("Coins", 5);
    EXPECT_EQ(p.getInt("Coins"), 5);
    EXPECT_TRUE(p.file().empty());
}

// The parameter is the step of a write at which it is broken off.
class PrefsInterruptedWrite : public testing::TestWithParam<Preferences::WriteStep> {};

TEST_P(PrefsInterruptedWrite, LeavesTheOldValueAndAReadableFile) {
    TempFolder dir;
    Preferences p;
    p.open(dir.path());
    p.setInt("Coins", 100);
    const Preferences::WriteStep stopAt = GetParam();
    // The callback answers true to let a step go on and false to stop there. It is installed after
    // 100 has been written in full, so the write of 300 is the one that is cut short.
    p.setWriteInterruption([stopAt](Preferences::WriteStep s) { return s != stopAt; });
    p.setInt("Coins", 300);

    LogCapture log;
    Preferences after;
    after.open(dir.path());
    // The old value is expected for every step, even Rename: until that has gone through, the file
    // under the real name is still the earlier one.
    EXPECT_EQ(after.getInt("Coins"), 100);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    // The next write after the crash goes through, over any half-written temporary file.
    after.setInt("Coins", 500);
    Preferences last;
    last.open(dir.path());
    EXPECT_EQ(last.getInt("Coins"), 500);
}

// Runs the test once for each listed step; a step missing from the list would go untested.
INSTANTIATE_TEST_SUITE_P(Prefs, PrefsInterruptedWrite,
                         testing::Values(Preferences::WriteStep::CreateTemp, Preferences::WriteStep::WriteHalf,
                                         Preferences::WriteStep::WriteRest, Preferences::WriteStep::Flush,
                                         Preferences::WriteStep::KeepPrevious, Preferences::WriteStep::Rename));

TEST(Prefs, ADamagedFileIsNamedKeptAsideAndNeverOverwritten) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The integer cases lie outside a 32-bit int. Cut to 32 bits, 18446744073709551615 (2^64 - 1)
    // would become -1, 4294967296 (2^32) would become 0 and -2147483649 would become 2147483647,
    // so each must be refused by range and not merely by type.
    for (const Case& c : {Case{"{\"Coins\": 12", "is damaged at line 1"},
                          Case{"{\"Coins\": \"lots\"}", "key \"Coins\" holds \"lots\", not a whole number"},
                          Case{"[1, 2]", "is not an object"},
                          Case{"", "is damaged"},
                          // Numbers the JSON library cannot hold or would wrap into an int.
                          Case{"{\"Coins\": 1e400}", "is damaged at line 1, column 11: number overflow"},
                          Case{"{\"Coins\": -1e400}", "is damaged at line 1, column 11: number overflow"},
                          Case{"{\"Coins\": 18446744073709551615}", "key \"Coins\" holds 18446744073709551615, not a whole number"},
                          Case{"{\"Coins\": 4294967296}", "key \"Coins\" holds 4294967296, not a whole number"},
                          Case{"{\"Coins\": -2147483649}", "key \"Coins\" holds -2147483649, not a whole number"}}) {
        TempFolder dir;
        const std::string file = dir.file("preferences.json");
        writeAll(file, c.text);
        // The first name for a kept file is already taken, which forces the store to pick
        // "damaged1" and leave the earlier file as it was.
        writeAll(dir.file("preferences.json.damaged"), "an earlier one");
        LogCapture log;
        Preferences p;
        p.open(dir.path());
        ASSERT_EQ(log.errors().size(), 1u) << c.text;
        const std::string e = log.errors().front();
        EXPECT_NE(e.find(file), std::string::npos) << e;
        EXPECT_NE(e.find(c.expected), std::string::npos) << e;
        EXPECT_NE(e.find("preferences.json.damaged1"), std::string::npos) << e;
        EXPECT_EQ(p.getInt("Coins"), 0);
        EXPECT_EQ(readAll(dir.file("preferences.json.damaged1")), c.text);
        EXPECT_EQ(readAll(dir.file("preferences.json.damaged")), "an earlier one");

        // A write after the failed load must create a good file without touching the one kept
        // aside.
        p.setInt("Coins", 200);
        EXPECT_EQ(readAll(dir.file("preferences.json.damaged1")), c.text);
        Preferences again;
        again.open(dir.path());
        EXPECT_EQ(again.getInt("Coins"), 200);
    }
}

// What a disk or a hand can do to the file: each write kept the file it replaced, so the
// store goes back one change instead of starting over; only when that copy is damaged
// too does it start with defaults, and it says so.
TEST(Prefs, ADamagedFileGoesBackToTheLastGoodCopy) {
    struct Case {
        const char* name;
        // A std::string and not a char pointer, because the zeroed case holds 64 null bytes that a
        // C string would cut to nothing.
        std::string damage;  // the file's new bytes; empty: truncated to nothing
        bool lastDamaged;
        const char* expected;
    };
    const Case cases[] = {
        {"torn", "{\n  \"Coins\": 6", false, "is damaged at line 2"},
        {"empty", "", false, "is damaged: it is empty"},
        {"zeroed blocks", std::string(64, '\0'), false, "is damaged at line 1"},
        {"garbage", "\x89PNG\r\n\x1a\n\xff\xfe", false, "is damaged at line 1"},
        {"both damaged", "{\"Coins\": ", true, "is damaged at line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string file = dir.file("preferences.json"), last = dir.file("preferences.json.last");
        {
            Preferences p;
            p.open(dir.path());
            // Three changes make three writes. The write of 600 keeps the file it replaces, so the
            // last good copy holds 400 together with LevelsUnlocked 3.
            p.setInt("LevelsUnlocked", 3);
            p.setInt("Coins", 400);
            p.setInt("Coins", 600);
        }
        writeAll(file, c.damage);
        // Empties the copy as well, which leaves nothing to go back to.
        if (c.lastDamaged) writeAll(last, "");
        LogCapture log;
        Preferences p;
        p.open(dir.path());
        ASSERT_EQ(log.errors().size(), 1u);
        const std::string e = log.errors().front();
        EXPECT_NE(e.find(file + " " + c.expected), std::string::npos) << e;
        EXPECT_NE(e.find("kept as " + file + ".damaged"), std::string::npos) << e;
        EXPECT_EQ(readAll(file + ".damaged"), c.damage);
        if (c.lastDamaged) {
            EXPECT_NE(e.find("the last good copy " + last + " is damaged: it is empty, so the game starts with defaults"),
                      std::string::npos)
                << e;
            EXPECT_TRUE(p.values().empty());
            // The checks below expect recovered values, which this case does not have.
            continue;
        }
        EXPECT_NE(e.find("went back to the last good copy " + last), std::string::npos) << e;
        // 400 and not 600: the newest change is lost with the damaged file, and everything before
        // it is back.
        EXPECT_EQ(p.getInt("Coins"), 400);
        EXPECT_EQ(p.getInt("LevelsUnlocked"), 3);
        // A new capture, so that the error from the first open is not mistaken for one from the
        // second.
        LogCapture quiet;
        Preferences again;
        again.open(dir.path());
        EXPECT_TRUE(quiet.errors().empty()) << "the copy was written back";
        EXPECT_EQ(again.getInt("Coins"), 400);
        EXPECT_EQ(again.getInt("LevelsUnlocked"), 3);
    }
}
