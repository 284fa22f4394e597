/*
 * Loads small JSON scenes into a world and checks what survives a scene change, when the change
 * happens and what it leaves in memory. The fixture writes a build list and its scenes to
 * temporary content, and the tests ask the world's SceneManager for scenes by index or name.
 * loadSceneNow acts at once, while loadScene is carried out at the end of the next frame. Journal
 * components append lines such as "destroy temp" to one shared list, from which the order of
 * events is read back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content_fixture.h"
#include "content_test_types.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

using namespace sb;
using sbtest::AllKinds;
using sbtest::Journal;

namespace {

class SceneLoads : public testing::Test {
protected:
    void SetUp() override {
        // A scene's build index is its place in this list, so 0 to 2 are valid. Its name is the
        // last part of the path: "Other/03_Level" is asked for as "03_Level".
        content.write("build.json", R"({"scenes": ["Scenes/00_Start", "Scenes/01_Game", "Other/03_Level"]})");
        // Persistent is marked to be kept, and its child Kid has to survive with it although Kid
        // carries no mark. This is the one scene with a fixedDeltaTime, so a value that leaks into
        // the next scene would show.
        content.write("Scenes/00_Start.json", R"({"type": "scene", "settings": {"fixedDeltaTime": 0.01},
          "objects": [
            {"name": "Persistent", "keepOnSceneLoad": true, "components": [{"type": "Journal", "fields": {"label": "keep"}}],
             "children": [{"name": "Kid", "components": [{"type": "Journal", "fields": {"label": "kid"}}]}]},
            {"name": "Temp", "components": [{"type": "Journal", "fields": {"label": "temp"}}],
             "children": [{"name": "TempKid", "components": [{"type": "Journal", "fields": {"label": "tempkid"}}]}]},
            {"name": "Wire", "components": [{"type": "AllKinds", "fields": {"target": "Temp/TempKid"}}]}]})");
        content.write("Scenes/01_Game.json", R"({"type": "scene",
          "objects": [{"name": "Level", "components": [{"type": "Journal", "fields": {"label": "level"}}]}]})");
        content.write("Other/03_Level.json", R"({"type": "scene", "objects": [{"name": "Three"}]})");
        // The journal is shared by the whole process, so lines left by an earlier test would upset
        // the order checks.
        Journal::entries().clear();
    }

    // Compares the first occurrence of each entry. A missing entry gives false, so a true result
    // also proves that both were logged.
    static bool before(const std::string& a, const std::string& b) {
        auto& e = Journal::entries();
        auto ia = std::find(e.begin(), e.end(), a), ib = std::find(e.begin(), e.end(), b);
        return ia != e.end() && ib != e.end() && ia < ib;
    }
    // Matches whole entries, so "disable kid" is not found by way of "disable tempkid".
    static bool logged(const std::string& a) {
        auto& e = Journal::entries();
        return std::find(e.begin(), e.end(), a) != e.end();
    }

    // Declared before the world, so the files outlive it when the members are destroyed in reverse
    // order.
    sbtest::TempContent content;
    World world;
};

}  // namespace

TEST_F(SceneLoads, KeptObjectsSurviveAndTheRestIsDisabledThenDestroyedAtTheEndOfTheFrame) {
    SceneManager& scenes = SceneManager::of(world);
    ASSERT_TRUE(scenes.loadSceneNow(0));
    EXPECT_EQ(scenes.activeSceneName(), "00_Start");
    EXPECT_EQ(scenes.activeSceneIndex(), 0);
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.01f);
    // The path written in the scene's field has become a reference to the live object.
    EXPECT_EQ(world.find("Wire")->get<AllKinds>()->target.get(), world.find("Temp/TempKid"));
    // Held as ObjectRef, because these are tested after the scene change, when a raw pointer to a
    // destroyed object would dangle.
    ObjectRef spawned = world.create("Spawned");
    ObjectRef kid = world.find("Persistent/Kid");
    world.frame(1.0f / 60);

    ASSERT_TRUE(scenes.loadScene("01_Game"));
    EXPECT_TRUE(world.find("Temp")) << "a load waits for the end of the frame";
    EXPECT_EQ(scenes.activeSceneName(), "00_Start");
    world.frame(1.0f / 60);

    EXPECT_EQ(scenes.activeSceneName(), "01_Game");
    EXPECT_EQ(scenes.activeSceneIndex(), 1);
    EXPECT_FALSE(world.find("Temp"));
    EXPECT_FALSE(world.find("Wire"));
    EXPECT_FALSE(spawned) << "objects made at run time belong to the scene too";
    EXPECT_TRUE(world.find("Level"));
    ASSERT_TRUE(kid);
    EXPECT_TRUE(kid->activeInHierarchy());
    EXPECT_TRUE(before("disable tempkid", "destroy tempkid"));
    EXPECT_TRUE(before("disable temp", "destroy temp"));
    EXPECT_TRUE(before("destroy tempkid", "destroy temp")) << "children go first";
    EXPECT_FALSE(logged("disable keep"));
    EXPECT_FALSE(logged("disable kid"));
    EXPECT_TRUE(before("destroy temp", "enable level")) << "the old scene is gone before the new one starts";
    // 01_Game has no settings, so the step returns to the default 0.02 instead of keeping 0.01
    // from the first scene.
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.02f) << "each scene applies its own settings";
}

TEST_F(SceneLoads, ByIndexByNameAndBadRequests) {
    SceneManager& scenes = SceneManager::of(world);
    ASSERT_TRUE(scenes.loadSceneNow("01_Game"));
    LogCapture log;
    EXPECT_FALSE(scenes.loadScene("Nowhere"));
    EXPECT_TRUE(log.containsError("scene \"Nowhere\" is not in the build list"));
    // One past the last of the three scenes.
    EXPECT_FALSE(scenes.loadScene(3));
    EXPECT_TRUE(log.containsError("no scene at build index 3"));
    world.frame(1.0f / 60);
    EXPECT_EQ(scenes.activeSceneName(), "01_Game") << "a bad request changes nothing";

    scenes.loadScene(0);
    scenes.loadScene(2);  // the later request of a frame wins
    world.frame(1.0f / 60);
    EXPECT_EQ(scenes.activeSceneName(), "03_Level");
    EXPECT_EQ(scenes.activeSceneIndex(), 2);
    EXPECT_TRUE(world.find("Three"));
    EXPECT_FALSE(world.find("Persistent"));
}

TEST_F(SceneLoads, ABrokenBuildListIsNamed) {
    // The comma after the last element is what makes this list invalid JSON.
    content.write("build.json", "{\"scenes\": [\"Scenes/00_Start\",]}");
    LogCapture log;
    World other;
    EXPECT_FALSE(SceneManager::of(other).loadSceneNow(0));
    EXPECT_TRUE(log.containsError("build.json: malformed JSON at line 1"));
}

TEST_F(SceneLoads, TheTemplatesASceneReadStayInMemoryUntilTheNextLoad) {
    content.write("Parts/Crate.json", R"({"type": "template", "root": {"name": "Crate"}})");
    // Replaces the fixture's version before the scene is first loaded, so the load reads the one
    // with the template.
    content.write("Scenes/01_Game.json", R"({"type": "scene", "objects": [{"template": "Parts/Crate"}]})");
    SceneManager& scenes = SceneManager::of(world);
    ASSERT_TRUE(scenes.loadSceneNow("01_Game"));
    ASSERT_TRUE(world.find("Crate"));
    EXPECT_TRUE(Resources::cached("Parts/Crate")) << "what the scene starts may copy it again";
    // 03_Level does not use the crate, so nothing in the new scene keeps the template cached.
    ASSERT_TRUE(scenes.loadSceneNow("03_Level"));
    EXPECT_FALSE(Resources::cached("Parts/Crate")) << "memory follows the scene in play";
}
