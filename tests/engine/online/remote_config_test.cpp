/*
 * Tests the remote configuration from fetch to lookup against a local HTTP server and a temporary
 * data folder. The fixture's handler answers with whatever status and body the test has set, and
 * fetch() starts a configuration and runs world frames until it is done. A good answer is used and
 * written to the cache file; a bad one leaves the cache, or else the caller's defaults, in charge.
 * Lookups take a fallback, which is also the answer for values of an unsuitable kind.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "engine/core/log.h"
#include "engine/io/data_folder.h"
#include "engine/online/remote_config.h"
#include "local_server.h"
#include "support/temp_folder.h"

using namespace sb;

namespace {

struct RemoteConfigTest : ::testing::Test {
    test::TempFolder data;
    test::LocalServer server;
    std::string answer = R"({"AdPriority0": 3, "AdPriority1": "1", "CB_promotion": true})";
    int status = 200;
    // Counted on the server's thread and read on the test's, hence atomic.
    std::atomic<int> hits{0};

    void SetUp() override {
        setDataFolder(data.str());
        // The handler reads status and answer when a request arrives, so a test can change them
        // between fetches without restarting the server. It must set them before the next fetch
        // begins.
        server.server.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = status;
            res.set_content(answer, "application/json");
        });
        server.start();
    }
    void TearDown() override { setDataFolder({}); }

    RemoteConfigSettings settings(const std::string& path = "/config") {
        RemoteConfigSettings s;
        s.url = server.url(path);
        return s;
    }
    // Returns once the fetch has ended, whether it succeeded or not; callers look at source() to
    // learn which.
    void fetch(World& world, RemoteConfig& config, const RemoteConfigSettings& s) {
        config.start(s);
        ASSERT_TRUE(test::pumpUntil(world, [&] { return config.fetchDone(); }));
    }
};

TEST_F(RemoteConfigTest, FetchedValuesAreUsedAndCachedForTheNextStart) {
    {
        // The inner scope ends the first world before the second begins, so the only thing carried
        // over is the cache file.
        World world;
        RemoteConfig& config = RemoteConfig::of(world);
        config.start(settings());
        // start() does not block, and no frame has run yet, so the caller's fallback comes back.
        EXPECT_EQ(config.getInt("AdPriority0", 0), 0) << "nothing is known before the answer";
        ASSERT_TRUE(test::pumpUntil(world, [&] { return config.fetchDone(); }));
        EXPECT_EQ(config.source(), RemoteConfig::Source::Remote);
        EXPECT_EQ(config.getInt("AdPriority0", 0), 3);
        // The server sent this one as the text "1"; numeric text is accepted as a number.
        EXPECT_EQ(config.getInt("AdPriority1", 0), 1);
        EXPECT_EQ(config.getInt("AdPriority2", 2), 2);
        EXPECT_TRUE(config.getBool("CB_promotion", false));
        // A second start() on the same configuration must not ask again. The three frames give a
        // wrongly started request a chance to show up.
        config.start(settings());
        world.runFrames(3);
        EXPECT_EQ(hits, 1) << "one fetch per run";
    }
    EXPECT_TRUE(dataFileExists("remote_config.json"));

    // Next start: the server is down, the cached values serve at once and stay.
    status = 500;
    World world;
    LogCapture log;
    RemoteConfig config(world);
    config.start(settings());
    // The cache is read inside start(), before any frame, so the previous values are there at once
    // while the new fetch is still under way.
    EXPECT_EQ(config.source(), RemoteConfig::Source::Cache);
    EXPECT_EQ(config.getInt("AdPriority0", 0), 3);
    ASSERT_TRUE(test::pumpUntil(world, [&] { return config.fetchDone(); }));
    EXPECT_EQ(config.getInt("AdPriority0", 0), 3);
    EXPECT_TRUE(log.containsError("remote config: fetch from"));
    EXPECT_TRUE(log.containsError("HTTP 500"));
}

TEST_F(RemoteConfigTest, DefaultsWhenNothingCanBeHad) {
    struct Case {
        const char* name;
        const char* cache;    // null: no cache file
        std::string answer;
        int status;
        const char* error;
    };
    const Case cases[] = {
        {"no cache, server error", nullptr, "{}", 503, "HTTP 503"},
        {"no cache, answer not JSON", nullptr, "<html>", 200, "is unusable"},
        {"no cache, answer not an object", nullptr, "[1,2]", 200, "not a JSON object"},
        {"broken cache, server error", "{\"AdPriority0\": ", "{}", 404, "remote_config.json' in the data folder is unusable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // The cases share one data folder, so the cache is removed first to keep one case from
        // deciding the next.
        deleteDataFile("remote_config.json", error);
        if (c.cache) writeDataFile("remote_config.json", c.cache, error);
        answer = c.answer;
        status = c.status;
        World world;
        LogCapture log;
        RemoteConfig config(world);
        fetch(world, config, settings());
        // A broken cache counts as no cache: with the fetch failing too, the source is Defaults
        // and the lookups below return their own fallbacks.
        EXPECT_EQ(config.source(), RemoteConfig::Source::Defaults);
        EXPECT_EQ(config.getInt("AdPriority0", 0), 0);
        EXPECT_EQ(config.getInt("AdPriority4", 4), 4);
        EXPECT_FALSE(config.getBool("CB_promotion", false));
        EXPECT_TRUE(log.containsError(c.error));
        if (c.cache) EXPECT_EQ(readDataFile("remote_config.json", error), c.cache) << "a failed fetch keeps the cache";
        else EXPECT_FALSE(dataFileExists("remote_config.json"));
    }
}

TEST_F(RemoteConfigTest, ValuesOfTheWrongKindReadAsTheDefault) {
    // One key for each kind of value, including numeric text, a fraction, a number too large for a
    // 32-bit int and null.
    answer = R"({"i": 7, "s": "12", "f": 2.5, "big": 99999999999, "t": "true", "one": 1, "two": 2, "word": "yes", "n": null})";
    World world;
    RemoteConfig config(world);
    fetch(world, config, settings());
    struct IntCase { const char* key; int expected; };
    // The fallback -1 appears nowhere in the answer, so it clearly marks a rejected value. 2.5 is
    // rejected and not cut to 2, and 99999999999 does not wrap.
    for (IntCase c : {IntCase{"i", 7}, IntCase{"s", 12}, IntCase{"f", -1}, IntCase{"big", -1}, IntCase{"word", -1},
                      IntCase{"n", -1}, IntCase{"absent", -1}}) {
        EXPECT_EQ(config.getInt(c.key, -1), c.expected) << c.key;
    }
    struct BoolCase { const char* key; bool fallback; bool expected; };
    // The number 1 and the text "true" read as true, but 2 is no boolean. It is asked for with
    // both fallbacks to show that the fallback decides and not the 2.
    for (BoolCase c : {BoolCase{"t", false, true}, BoolCase{"one", false, true}, BoolCase{"two", false, false},
                       BoolCase{"two", true, true}, BoolCase{"word", true, true}, BoolCase{"absent", true, true}}) {
        EXPECT_EQ(config.getBool(c.key, c.fallback), c.expected) << c.key;
    }
}

TEST_F(RemoteConfigTest, ShippedSettingsFetchNothing) {
    World world;
    LogCapture log;
    RemoteConfig& config = RemoteConfig::of(world);
    // Without an argument, start() uses the shipped settings. They lead to no request, so
    // fetchDone() holds at once and code waiting for it does not hang.
    config.start();
    EXPECT_TRUE(log.errors().empty());
    EXPECT_TRUE(config.fetchDone());
    EXPECT_EQ(hits, 0);

    RemoteConfigSettings s;
    std::string error;
    std::string path = (data.path / "rc.json").string();
    // A file address must be refused when the settings are loaded, with a message that names the
    // file, the field and the value.
    std::ofstream(path) << R"({"url": "file:///etc/passwd"})";
    EXPECT_FALSE(loadRemoteConfigSettings(path, s, error));
    EXPECT_NE(error.find("rc.json: /url: expected an http or https address or \"\", got \"file:///etc/passwd\""), std::string::npos) << error;
}

}  // namespace
