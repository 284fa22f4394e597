/*
 * Checks how a path without its ending is turned into an asset: which loader takes it, what is
 * cached and what is reported. Probe types and loaders are registered during static setup, and
 * each test writes files into a temporary content folder before it loads them. Missing paths and
 * loads of the wrong type answer null, while bad fields in a file are logged and leave the
 * defaults in place.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "content_test_types.h"
#include "engine/core/asset_loaders.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"

using namespace sb;

namespace {

// The initial values double as the defaults: a field that is absent or of the wrong kind keeps
// them, as framerate keeps 60 in the tests.
struct ProbeSettings : Asset {
    float timeScale = 1.0f;
    int framerate = 60;
    std::string title;
    template <class Visit> void fields(Visit& v) {
        v("timeScale", timeScale);
        v("framerate", framerate);
        v("title", title);
    }
};
[[maybe_unused]] const auto& probeSettingsType = registerDataAsset<ProbeSettings>("ProbeSettings");

// Stands in for another subsystem's loader (clips, sprites): the file's name becomes the text.
struct ProbeAsset : TextAsset {};
// The lambda is called on the spot, so both loaders are registered before a test runs; the bool is
// there to give the call an initializer to run in.
[[maybe_unused]] const bool probeLoaders = [] {
    auto loader = [](const std::string& file, std::string&) {
        auto a = std::make_shared<ProbeAsset>();
        // Stores the path it was given instead of the contents, so a test can tell which file was
        // chosen even when that file is empty.
        a->text = file;
        return std::shared_ptr<Asset>(a);
    };
    registerAssetLoader(".probe", loader);
    registerAssetLoader(".probe.json", loader);
    return true;
}();

}  // namespace

TEST(Resources, ALoadedPathIsTheSameInstanceAndATypedLoadOfAnotherTypeIsNone) {
    sbtest::TempContent content;
    content.write("Settings.json", R"({"type": "ProbeSettings", "fields": {"timeScale": 0.5, "title": "x"}})");
    auto s = Resources::load<ProbeSettings>("Settings");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->timeScale, 0.5f);
    EXPECT_EQ(s->framerate, 60);
    EXPECT_EQ(s->path(), "Settings");
    s->framerate = 30;  // a change at run time is seen by every later reader
    EXPECT_EQ(Resources::load<ProbeSettings>("Settings"), s);
    EXPECT_EQ(Resources::load<ProbeSettings>("Settings")->framerate, 30);
    // A load without a type goes through the same cache and gives the same instance.
    EXPECT_EQ(Resources::load(std::string("Settings")), s);
    // The asset is loaded, but it is neither of these types, so the typed load gives null and not
    // a wrongly cast pointer.
    EXPECT_FALSE(Resources::load<ObjectTemplate>("Settings"));
    EXPECT_FALSE(Resources::load<TextAsset>("Settings"));
}

TEST(Resources, MissingOrInvalidPathsAnswerNoneWithoutAnError) {
    sbtest::TempContent content;
    content.write("Icons/IconPunch.txt", "p");
    LogCapture log;
    // In turn: an absent file, an empty path, a folder, a step to the parent, a leading slash, a
    // doubled slash and a path that includes the ending.
    for (const char* p : {"Icons/IconKick", "", "Icons", "../Icons/IconPunch", "/Icons/IconPunch", "Icons//IconPunch",
                          "Icons/IconPunch.txt"})
        EXPECT_FALSE(Resources::load(p)) << p;
    // Looks at all captured lines, not just the errors, so a warning would fail here too.
    EXPECT_TRUE(log.lines().empty());
    auto t = Resources::load<TextAsset>("Icons/IconPunch");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text, "p");
}

TEST(Resources, PathsResolveThroughTheRegisteredLoadersLongestEndingFirst) {
    sbtest::TempContent content;
    content.write("Icons/IconRun.probe", "");
    // This name ends in both ".json" and ".probe.json", so two loaders could claim it.
    content.write("Clips/Walk.probe.json", "{}");
    auto run = Resources::load<ProbeAsset>("Icons/IconRun");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->text, content.file("Icons/IconRun.probe"));
    auto walk = Resources::load<ProbeAsset>("Clips/Walk");
    ASSERT_TRUE(walk) << "the longer ending wins over the content loader's .json";
    EXPECT_EQ(walk->text, content.file("Clips/Walk.probe.json"));
}

TEST(Resources, DataAssetErrorsNameTheFileAndField) {
    sbtest::TempContent content;
    content.write("Settings.json", R"({"type": "ProbeSettings", "fields": {"framerate": "fast"}, "extra": 1})");
    LogCapture log;
    auto s = Resources::load<ProbeSettings>("Settings");
    // Two mistakes in the file do not stop the load: the asset exists with framerate at its
    // default, and each mistake is logged with its own place in the JSON.
    ASSERT_TRUE(s);
    EXPECT_EQ(s->framerate, 60);
    EXPECT_TRUE(log.containsError("Settings.json: /fields/framerate: expected a whole number"));
    EXPECT_TRUE(log.containsError("Settings.json: /extra: unknown key"));
}
