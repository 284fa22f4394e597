/*
 * Writes a small content folder with one sound level, one broken in six ways and one without
 * waves, runs the content check over it and compares the logged errors. The levels share one
 * layout from level(), so they differ only in their wave system, camera ends and extra children.
 * The messages carry a level's place in the GameManager's list: Sound is 0, Broken 1 and NoWaves
 * 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/content_check.h"
#include "engine/core/content_fixture.h"
#include "engine/core/log.h"

namespace {

// A floor from x = 5 to x = -45 at street level, the given wave system and camera ends,
// and three enemies of a template that is one.
std::string level(const std::string& name, const std::string& extraComponents, const std::string& extraChildren) {
    // Road is centred at x = -20 and 50 wide, so it spans -20 + 25 = 5 to -20 - 25 = -45, with its
    // top at -0.5 + 0.5 = 0. Sky is on the same layer but 200 wide and high up; it must not widen
    // the floor the check reports. extraChildren follows E2 directly, so text passed there has to
    // begin with its own comma.
    return R"({"type": "template", "root": {"name": ")" + name + R"(", "components": [)" + extraComponents + R"(],
      "children": [
        {"name": "Road", "position": [-20, -0.5, 0], "scale": [50, 1, 8], "layer": "Environment",
         "components": [{"type": "BoxCollider"}]},
        {"name": "Sky", "position": [-20, 6, 0], "scale": [200, 1, 8], "layer": "Environment",
         "components": [{"type": "BoxCollider"}]},
        {"name": "Area0", "position": [-10, 3, 0], "components": [{"type": "BoxCollider"}]},
        {"name": "Area1", "position": [-25, 3, 0], "components": [{"type": "BoxCollider"}]},
        {"template": "Enemy", "name": "E0", "position": [-5, 0, 0]},
        {"template": "Enemy", "name": "E1", "position": [-20, 0, 0]},
        {"template": "Enemy", "name": "E2", "position": [-22, 0, 0]})" +
           extraChildren + "]}}";
}

std::vector<std::string> linesAbout(const sb::LogCapture& log, const std::string& what) {
    std::vector<std::string> out;
    for (const std::string& line : log.errors())
        if (line.find(what) != std::string::npos) out.push_back(line);
    return out;
}

TEST(LevelContentCheck, NamesTheLevelAndTheItemOfEachProblemAndPassesASoundLevel) {
    sbtest::TempContent content;
    content.write("build.json", R"({"scenes": ["Scenes/Game"]})");
    content.write("Scenes/Game.json", R"({"type": "scene", "objects": [{"name": "GameManager", "components": [
      {"type": "GameManager", "fields": {"levels": ["Levels/Sound", "Levels/Broken", "Levels/NoWaves"]}}]}]})");
    content.write("GameCamera.json", R"({"type": "template", "root": {"name": "GameCamera",
      "components": [{"type": "CameraFollow", "fields": {"MinLeft": 0, "MaxRight": -30}}]}})");
    content.write("Enemy.json", R"({"type": "template", "root": {"name": "Enemy", "tag": "Enemy", "layer": "Enemy",
      "components": [{"type": "EnemyAI"}]}})");
    content.write("Levels/Sound.json", level("Sound", R"({"type": "EnemyWaveSystem", "fields": {"EnemyWaves": [
        {"WaveName": "A", "AreaCollider": "Area0", "EnemyList": ["E0"]},
        {"WaveName": "B", "AreaCollider": "Area1", "EnemyList": ["E1", "E2"]}]}})", ""));
    // Levels run towards -x, so "beyond" means a smaller x. Wave A ends at Area1 (-25) and B has
    // no area, so C's Area0 (-10) is measured against A's and lies behind it. E2 at -22 is past
    // C's area at -10, and MaxRight -60 is past the floor's end at -45.
    content.write("Levels/Broken.json", level("Broken", R"({"type": "EnemyWaveSystem", "fields": {"EnemyWaves": [
        {"WaveName": "A", "AreaCollider": "Area1", "EnemyList": ["E0", "Ghost", "Road"]},
        {"WaveName": "B", "EnemyList": ["E1"]},
        {"WaveName": "C", "AreaCollider": "Area0", "EnemyList": ["E2"]}]}},
        {"type": "CameraEnds", "fields": {"MinLeft": 0, "MaxRight": -60}})",
        R"(, {"template": "Characters/Enemies/Nobody", "name": "Ghost", "position": [-8, 0, 0]})"));
    content.write("Levels/NoWaves.json", level("NoWaves", "", ""));

    sb::LogCapture log;
    sb::checkContent();
    // Comparing with an empty list, not just a count, prints the unexpected lines when this fails.
    EXPECT_EQ(linesAbout(log, "Levels/Sound"), std::vector<std::string>{});
    EXPECT_EQ(linesAbout(log, "Levels/NoWaves: level 2"),
              std::vector<std::string>{"Levels/NoWaves: level 2: no EnemyWaveSystem: the level can never be completed"});

    struct Case {
        const char* item;  // the level and item the line names
        const char* what;
    };
    const Case expected[] = {
        {"Levels/Broken: level 1: EnemyWaves/0 (\"A\"): EnemyList/1", "names no object of the level (its template is missing"},
        {"Levels/Broken: level 1: EnemyWaves/0 (\"A\"): EnemyList/2", "'Road' is no enemy"},
        {"Levels/Broken: level 1: EnemyWaves/1 (\"B\")", "no AreaCollider"},
        {"Levels/Broken: level 1: EnemyWaves/2 (\"C\")", "'Area0' at x = -10 is not beyond the previous wave's at x = -25"},
        {"Levels/Broken: level 1: EnemyWaves/2 (\"C\"): EnemyList/0", "'E2' at x = -22 stands beyond"},
        {"Levels/Broken: level 1: camera ends (CameraEnds)", "reach beyond the floor, x = 5 .. -45"},
    };
    const std::vector<std::string> broken = linesAbout(log, "Levels/Broken: level 1");
    for (const Case& c : expected) {
        int found = 0;
        // The item must open the line and the reason may stand anywhere after. Both are needed, as
        // the item for wave C is also the start of the line about its EnemyList/0.
        for (const std::string& line : broken)
            found += line.rfind(c.item, 0) == 0 && line.find(c.what) != std::string::npos;
        EXPECT_EQ(found, 1) << c.item << ": " << c.what;
    }
    // The loop only proves that the expected lines are there; the total catches an additional,
    // unwanted report.
    EXPECT_EQ(broken.size(), std::size(expected)) << testing::PrintToString(broken);
}

}  // namespace
