/*
 * Runs a GameManager built in code over tiny level and environment templates and checks what one
 * start of the scene leaves behind: the level root, the environment root, the ambient colours, the
 * time scale and the logged errors. Each test sets the level id, and the random seed where the
 * choice matters, before the first frame, because the manager acts on them from there. A new world
 * for each run keeps roots and settings of one run out of the next.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "game/bootstrap/game_manager.h"
#include "game/frame/global_game_settings.h"
#include "tests/engine/core/content_fixture.h"

namespace {

// The two entries differ in all three arrays, so colours taken from the wrong index, or from the
// wrong array, fail the comparison.
const sb::Color kSky[] = {{0.9f, 0.8f, 0.7f, 1}, {0.1f, 0.2f, 0.5f, 1}};
const sb::Color kEquator[] = {{0.6f, 0.5f, 0.4f, 1}, {0.1f, 0.1f, 0.3f, 1}};
const sb::Color kGround[] = {{0.3f, 0.2f, 0.1f, 1}, {0.05f, 0.05f, 0.1f, 1}};

struct GameManagerTest : testing::Test {
    sbtest::TempContent content;

    void SetUp() override {
        content.write("GameSettings.json", R"({"type": "GameSettings", "fields": {"timeScale": 0.8}})");
        // Level roots are stored inactive, as level content often is, and made active when built.
        for (const char* name : {"Street", "Yard"})
            content.write(std::string("Levels/") + name + ".json",
                          std::string(R"({"type": "template", "root": {"name": ")") + name + R"(", "active": false}})");
        for (const char* name : {"Day", "Night"})
            content.write(std::string("Environments/") + name + ".json",
                          std::string(R"({"type": "template", "root": {"name": ")") + name + R"("}})");
    }

    // A failed load is reported but does not stop the test; the null reference is still returned
    // to the caller.
    static sb::TemplateRef tmpl(const std::string& path) {
        auto t = sb::Resources::load<sb::ObjectTemplate>(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }

    // A game manager with both levels and the first `environments` environments; the
    // colour arrays always hold both entries.
    static GameManager* addManager(sb::World& w, int environments) {
        // The scope holds until the function returns, so the manager's lists are filled before the
        // object counts as built.
        sb::World::BuildScope build(w);
        auto* gm = w.create("GameManager")->add<GameManager>();
        gm->levels = {tmpl("Levels/Street"), tmpl("Levels/Yard")};
        const char* envs[] = {"Environments/Day", "Environments/Night"};
        for (int i = 0; i < environments; ++i) gm->environments.push_back(tmpl(envs[i]));
        gm->environmentLightsSky.assign(std::begin(kSky), std::end(kSky));
        gm->environmentLightsEquator.assign(std::begin(kEquator), std::end(kEquator));
        gm->environmentLightsGround.assign(std::begin(kGround), std::end(kGround));
        return gm;
    }

    // The search goes on after a match so that a second root of the same name is reported rather
    // than hidden.
    static sb::SceneObject* root(const sb::World& w, const std::string& name) {
        sb::SceneObject* found = nullptr;
        for (sb::SceneObject* r : w.roots())
            if (r->name() == name) {
                EXPECT_EQ(found, nullptr) << "two roots named " << name;
                found = r;
            }
        return found;
    }
};

TEST_F(GameManagerTest, BuildsTheCurrentLevelActiveAndBecomesTheInstance) {
    for (int id : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "level id " << id);
        sb::World w;
        GlobalGameSettings::of(w).currentLevelId = id;
        GameManager* gm = addManager(w, 1);
        w.runFrames(1);
        EXPECT_EQ(GameManager::instance(w).get(), gm);
        sb::SceneObject* built = root(w, id == 0 ? "Street" : "Yard");
        ASSERT_NE(built, nullptr);
        // The template says "active": false, so this holds only if the manager switched the level
        // on.
        EXPECT_TRUE(built->activeSelf());
        EXPECT_EQ(root(w, id == 0 ? "Yard" : "Street"), nullptr);
        EXPECT_FLOAT_EQ(w.time().timeScale, 0.8f);
    }
}

// An id past the list (a stored progress from content that had more levels) builds no
// level: one error line names the id, and the rest of the scene still comes up.
TEST_F(GameManagerTest, ALevelIdPastTheListIsNamedAndBuildsNoLevel) {
    // With two levels the valid ids are 0 and 1, so 2 is the first one past the end; 14 is far
    // past it.
    for (int id : {2, 3, 14}) {
        SCOPED_TRACE(testing::Message() << "level id " << id);
        sb::LogCapture log;
        sb::World w;
        GlobalGameSettings::of(w).currentLevelId = id;
        addManager(w, 1);
        w.runFrames(1);
        EXPECT_EQ(root(w, "Street"), nullptr);
        EXPECT_EQ(root(w, "Yard"), nullptr);
        EXPECT_NE(root(w, "Day"), nullptr);
        // The stored id is left as it was, neither clamped nor reset to a level that exists.
        EXPECT_EQ(GlobalGameSettings::of(w).currentLevelId, id);
        EXPECT_EQ(log.errors(), std::vector<std::string>{sb::concat("GameManager: no level template for level id ", id, " (2 levels)")});
    }
}

TEST_F(GameManagerTest, ASingleEnvironmentIsAlwaysChosenWithTheFirstColours) {
    // The colour arrays hold two entries while there is one environment. An index drawn from the
    // colours' length would be 1 for some of these seeds and show up here.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        sb::Random::seed(seed);
        sb::World w;
        addManager(w, 1);
        w.runFrames(1);
        EXPECT_NE(root(w, "Day"), nullptr);
        EXPECT_EQ(root(w, "Night"), nullptr);
        const sb::AmbientLight& a = sb::Renderer::of(w).ambient();
        EXPECT_EQ(a.sky, kSky[0]);
        EXPECT_EQ(a.equator, kEquator[0]);
        EXPECT_EQ(a.ground, kGround[0]);
    }
}

// Both get chosen over a handful of runs, each with its own colours.
TEST_F(GameManagerTest, EachEnvironmentComesWithTheAmbientColoursOfItsIndex) {
    // With an even choice, the chance that 40 runs all pick the same environment is 2 x (1/2)^40,
    // so a failure here means that one of them is never chosen.
    std::set<int> chosen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        sb::Random::seed(seed);
        sb::World w;
        addManager(w, 2);
        w.runFrames(1);
        const bool day = root(w, "Day") != nullptr, night = root(w, "Night") != nullptr;
        // On two bools this is an exclusive or: it fails when both environments are built and when
        // neither is.
        ASSERT_NE(day, night) << "seed " << seed;
        const int i = day ? 0 : 1;
        chosen.insert(i);
        const sb::AmbientLight& a = sb::Renderer::of(w).ambient();
        EXPECT_EQ(a.sky, kSky[i]) << "seed " << seed;
        EXPECT_EQ(a.equator, kEquator[i]) << "seed " << seed;
        EXPECT_EQ(a.ground, kGround[i]) << "seed " << seed;
    }
    EXPECT_EQ(chosen, (std::set<int>{0, 1}));
}

TEST_F(GameManagerTest, ContentThatFallsShortIsReportedNotFollowed) {
    struct Case {
        const char* what;
        int levelId;
        int environments;
        size_t colours;
        const char* error;
    };
    // The colours column sizes the ground array alone. In the last row sky and equator still have
    // an entry for environment 0, and the missing ground colour must be enough for the error.
    for (const Case& c : {Case{"negative level id", -1, 1, 2, "GameManager: no level template for level id -1"},
                          Case{"no environments", 0, 0, 2, "GameManager: no environments to choose from"},
                          Case{"colours too short", 0, 1, 0, "GameManager: no ambient colours for environment 0"}}) {
        SCOPED_TRACE(c.what);
        sb::LogCapture log;
        sb::World w;
        GlobalGameSettings::of(w).currentLevelId = c.levelId;
        const sb::AmbientLight before = sb::Renderer::of(w).ambient();
        GameManager* gm = addManager(w, c.environments);
        // This happens after the manager is built but before its first frame, so the test relies
        // on the colours not being read until runFrames.
        gm->environmentLightsGround.resize(c.colours);
        w.runFrames(2);
        EXPECT_TRUE(log.containsError(c.error)) << testing::PrintToString(log.errors());
        // The negative id row is left out because its environment is valid and brings its own
        // ambient light. In the short colours row kSky[0] was available, so an unchanged sky shows
        // that the colours are not applied in part.
        if (c.environments == 0 || c.colours == 0) {
            EXPECT_EQ(sb::Renderer::of(w).ambient().sky, before.sky);
        }
    }
}

}  // namespace
