/*
 * Feeds the level table reader JSON text built in memory, and checks the rows it returns and the
 * problems it gathers. One good row serves two of the tests: it is read as it stands, then spoiled
 * in one place per case with the exact problem line expected. The last test gives text that is cut
 * off before the JSON ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/level_table.h"

namespace {

// A table of one level around the row under test.
std::string table(const std::string& row) {
    // The row lands at index 0 of "levels", so the places reported for it start with /levels/0.
    return R"({"items": {"Health": "Pickups/HealthPickup"},
  // a comment, as the shipped table has them
  "levels": [)" + row + "]}";
}

// A wave begins with its area's x and then lists enemies: a leading < marks one as behind, a
// trailing + as tough, and neither sign stays in `kind`.
const char* const kGood =
    R"({"name": "L", "setting": "Rooftop", "end": -60, "maxAttackers": 2,
        "waves": [[-20, "Brawler", "<Kicker"], [-40, "Heavy+"]],
        "props": [["Crate", -5, 1, "Health"], ["Dummy", -3, -1]],
        "pits": [[-30, 2, "plank"]]})";

TEST(LevelTable, ReadsARowWithItsWavesPropsAndPits) {
    lv::TableReader reader("levels.json");
    const lv::LevelTable t = reader.read(table(kGood));
    // The fatal checks come before the indexing they guard, as a row that failed to read could
    // leave these lists empty.
    ASSERT_EQ(reader.problems(), std::vector<std::string>{});
    ASSERT_EQ(t.levels.size(), 1u);
    const lv::LevelRow& l = t.levels[0];
    EXPECT_EQ(l.setting, "Rooftop");
    ASSERT_EQ(l.waves.size(), 2u);
    EXPECT_FLOAT_EQ(l.waves[1].area, -40);
    ASSERT_EQ(l.waves[0].enemies.size(), 2u);
    EXPECT_TRUE(l.waves[0].enemies[1].behind);
    EXPECT_EQ(l.waves[0].enemies[1].kind, "Kicker");
    EXPECT_TRUE(l.waves[1].enemies[0].tough);
    EXPECT_EQ(l.waves[1].enemies[0].kind, "Heavy");
    ASSERT_EQ(l.props.size(), 2u);
    EXPECT_EQ(l.props[0].drops, std::vector<std::string>{"Health"});
    ASSERT_EQ(l.pits.size(), 1u);
    EXPECT_TRUE(l.pits[0].plank);
}

// Each fault of a row is one line naming the file, the place in the table and what is wrong.
TEST(LevelTable, EachFaultOfARowIsOneLineNamingThePlace) {
    struct Case {
        std::string from, to;  // the change to the good row
        std::string line;
    };
    // Places count from 0 and include the leading number: "<Kicker" follows -20 and "Brawler" in
    // the first wave, so its place is waves/0/2. Moving the second wave from -40 to -10 breaks the
    // order because the first is at -20.
    const Case cases[] = {
        {"\"Rooftop\"", "\"Moon\"", "levels.json: /levels/0/setting: expected Street, Harbour or Rooftop, got \"Moon\""},
        {"[-40, \"Heavy+\"]", "[-10, \"Heavy+\"]",
         "levels.json: /levels/0/waves/1/0: areas go on toward -x: this one is not beyond the one before"},
        {"\"<Kicker\"", "\"Ninja\"", "levels.json: /levels/0/waves/0/2: expected an enemy kind (Brawler, Kicker, Heavy), got \"Ninja\""},
        {"\"Crate\", -5, 1, \"Health\"", "\"Crate\", -5, 1, \"Gold\"", "levels.json: /levels/0/props/0/3: no item \"Gold\" in the table's items"},
        {"\"Dummy\", -3, -1", "\"Dummy\", -3, -5", "levels.json: /levels/0/props/1/2: the prop stands outside the play depth (-3.1 to 2.5)"},
        {"[-30, 2, \"plank\"]", "[-30, 4]", "levels.json: /levels/0/pits/0/1: a pit is 1 to 2.6 units wide, so it can be jumped"},
        {"\"end\": -60", "\"end\": -260", "levels.json: /levels/0/end: the far end must lie between x = -20 and -190"},
        {"\"maxAttackers\": 2", "\"maxAttackers\": 0", "levels.json: /levels/0/maxAttackers: expected a whole number from 1"},
        {"\"pits\"", "\"holes\"", "levels.json: /levels/0/holes: unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string row = kGood;
        const size_t at = row.find(c.from);
        // Stops the test if kGood no longer holds the text to change; replace() would throw on
        // npos.
        ASSERT_NE(at, std::string::npos);
        row.replace(at, c.from.size(), c.to);
        lv::TableReader reader("levels.json");
        reader.read(table(row));
        // The whole list is compared, so a second problem raised by the same change fails the case
        // too.
        EXPECT_EQ(reader.problems(), std::vector<std::string>{c.line});
    }
}

TEST(LevelTable, TextThatIsNoTableIsNamed) {
    lv::TableReader reader("levels.json");
    reader.read("{\"levels\": [");
    ASSERT_EQ(reader.problems().size(), 1u);
    // rfind() from position 0 tests for a prefix; the wording after the place is left open.
    EXPECT_EQ(reader.problems()[0].rfind("levels.json: /: ", 0), 0u) << reader.problems()[0];
}

}  // namespace
