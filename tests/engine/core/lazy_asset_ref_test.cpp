// References read on first use: the named file is read when the reference is used, a
// problem with it is reported then with the line reading would have given, and
// --check-content still reads everything at once.
#include <gtest/gtest.h>

#include <vector>

#include "content_fixture.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/content_check.h"
#include "engine/core/lazy_asset_ref.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"

namespace {

// Holds its references in a list, so each one has its own index in the paths that errors report.
struct LevelList : sb::Component {
    std::vector<sb::LazyAssetRef<sb::ObjectTemplate>> levels;
    template <class Visit> void fields(Visit& v) { v("levels", levels); }
};
[[maybe_unused]] const auto levelListType = sb::registerComponent<LevelList>("LazyLevelList");

// "A" is entry 0 and "B" is entry 1, which is why the expected errors below end in levels/0 and
// levels/1.
const char* kHolder = R"({"type": "template", "root": {"name": "Holder", "components": [
    {"type": "LazyLevelList", "fields": {"levels": ["A", "B"]}}]}})";

// Builds the smallest template used here, a root with just a name. The name is pasted in
// unescaped, so it must not contain quotes or backslashes.
std::string level(const std::string& name) {
    return R"({"type": "template", "root": {"name": ")" + name + R"("}})";
}

// Reads the component held by the template itself, with nothing instantiated. The cast is
// unchecked, so the template's first component must be a LevelList, and the result is valid only
// while the template lives.
const LevelList& listOf(const sb::ObjectTemplate& t) {
    return *static_cast<const LevelList*>(t.root().components.at(0).instance.get());
}

TEST(LazyAssetRef, TheFileIsReadWhenTheReferenceIsFirstUsed) {
    sbtest::TempContent content;
    content.write("Holder.json", kHolder);
    content.write("A.json", level("FirstA"));
    content.write("B.json", level("FirstB"));
    auto holder = sb::Resources::load<sb::ObjectTemplate>("Holder");
    ASSERT_TRUE(holder);
    // Written after the holder was read: what the references give shows when they read.
    content.write("A.json", level("LaterA"));
    const LevelList& list = listOf(*holder);
    ASSERT_EQ(list.levels.size(), 2u);
    // Testing the reference counts as using it, so A.json is read here, after it was rewritten.
    ASSERT_TRUE(list.levels[0]);
    EXPECT_EQ(list.levels[0]->root().name, "LaterA");
    // Compares addresses: a later load by name must return the same object, not a second copy.
    EXPECT_EQ(list.levels[0].get(), sb::Resources::load<sb::ObjectTemplate>("A").get()) << "one instance, as any load";
}

TEST(LazyAssetRef, AProblemIsReportedAtFirstUseAndOnceWithTheReadersLine) {
    sbtest::TempContent content;
    content.write("Holder.json", kHolder);
    // Valid JSON of the wrong type, so the mistake shows only once the file is opened.
    content.write("A.json", R"({"type": "scene"})");
    // The text breaks off before the root's value, so parsing fails. The reference then reports
    // the resource as missing even though the file exists.
    content.write("B.json", R"({"type": "template", "root": )");
    sb::LogCapture log;
    auto holder = sb::Resources::load<sb::ObjectTemplate>("Holder");
    ASSERT_TRUE(holder);
    // Both files exist, which is enough for the holder to load without an error.
    EXPECT_TRUE(log.errors().empty()) << "nothing is read yet";
    const LevelList& list = listOf(*holder);
    EXPECT_FALSE(list.levels[0]);
    EXPECT_TRUE(log.containsError(content.file("Holder.json") +
                                  ": /root/components/0/fields/levels/0: resource \"A\" is a SceneAsset, not a "
                                  "ObjectTemplate"))
        << (log.errors().empty() ? "" : log.errors().front());
    EXPECT_FALSE(list.levels[1]);
    EXPECT_TRUE(log.containsError(content.file("Holder.json") +
                                  ": /root/components/0/fields/levels/1: missing resource \"B\""));
    // The count is taken after both references have been used, so any line added by the copy below
    // would show.
    const size_t lines = log.errors().size();
    // A copy shares the first use: no second report.
    sb::LazyAssetRef<sb::ObjectTemplate> copy = list.levels[1];
    EXPECT_FALSE(copy);
    EXPECT_EQ(log.errors().size(), lines);
}

// B.json is not written at all. The test never uses the references, so the error must come from
// loading the holder: whether a file exists is checked then, and only reading it is put off.
TEST(LazyAssetRef, AMissingFileIsStillReportedWhenTheContentIsRead) {
    sbtest::TempContent content;
    content.write("Holder.json", kHolder);
    content.write("A.json", level("A"));
    sb::LogCapture log;
    ASSERT_TRUE(sb::Resources::load<sb::ObjectTemplate>("Holder"));
    EXPECT_TRUE(log.containsError(content.file("Holder.json") +
                                  ": /root/components/0/fields/levels/1: missing resource \"B\""));
}

TEST(LazyAssetRef, CheckContentReadsTheReferencedFilesAtOnce) {
    sbtest::TempContent content;
    // The build lists no scenes, so the check has to reach Holder.json without a scene leading to
    // it.
    content.write("build.json", R"({"scenes": []})");
    content.write("Holder.json", kHolder);
    content.write("A.json", level("A"));
    // The file exists, so a plain load of the holder would stay silent; only opening it reveals
    // the wrong type.
    content.write("B.json", R"({"type": "scene"})");
    sb::LogCapture log;
    // The test never touches the list's entries, so the error expected next can come only from the
    // check reading them.
    EXPECT_GE(sb::checkContent(), 1);
    EXPECT_TRUE(log.containsError(content.file("Holder.json") +
                                  ": /root/components/0/fields/levels/1: resource \"B\" is a SceneAsset, not a "
                                  "ObjectTemplate"))
        << (log.errors().empty() ? "" : log.errors().front());
    // The setting is shared by later loads; if the check left it off, they would read every
    // reference at once.
    EXPECT_TRUE(sb::Resources::deferLazyReferences()) << "deferring is back on after the check";
}

}  // namespace
