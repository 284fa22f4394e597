/*
 * Follows a layer mask field from names in JSON to bits in a component and back to names. Each
 * test writes a template into a temporary content folder, loads it under a LogCapture,
 * instantiates it in a World and compares the masks. Masked is registered under a name of its own
 * so the JSON can ask for it.
 */
#include "engine/core/layer_mask_field.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content_fixture.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/world.h"

using namespace sb;

namespace {

struct Masked : Component {
    // The default that must survive when content leaves the field out.
    LayerMaskField hits = Layers::mask({"Enemy"});
    template <class Visit> void fields(Visit& v) { v("hits", hits); }
};
[[maybe_unused]] const auto maskedType = registerComponent<Masked>("LayerMaskTestMasked");

}  // namespace

TEST(LayerMaskField, ReadsLayerNamesCopiesAndWritesThemBack) {
    sbtest::TempContent content;
    // Three cases on one object: two names, an empty list, and no fields at all. An empty list
    // means mask 0, which is different from a missing field keeping its default.
    content.write("T.json", R"({"type": "template", "root": {"name": "T", "components": [
        {"type": "LayerMaskTestMasked", "fields": {"hits": ["Environment", "Player"]}},
        {"type": "LayerMaskTestMasked", "fields": {"hits": []}},
        {"type": "LayerMaskTestMasked"}]}})");
    World world;
    LogCapture log;
    auto t = Resources::load<ObjectTemplate>("T");
    ASSERT_TRUE(t);
    auto masks = instantiate(world, *t)->getAll<Masked>();
    ASSERT_EQ(masks.size(), 3u);
    EXPECT_EQ(LayerMask(masks[0]->hits), Layers::mask({"Environment", "Player"}));
    EXPECT_EQ(LayerMask(masks[1]->hits), 0u);
    EXPECT_EQ(LayerMask(masks[2]->hits), Layers::mask({"Enemy"}));
    EXPECT_TRUE(log.errors().empty());

    auto doc = nlohmann::json::parse(writeTemplateJson(*masks[0]->object().root()));
    // JSON arrays compare in order, so this also fixes the written order: Player comes first
    // although the content named Environment first.
    EXPECT_EQ(doc["root"]["components"][0]["fields"]["hits"], nlohmann::json::parse(R"(["Player", "Environment"])"));
}

TEST(LayerMaskField, AnUnknownLayerIsAnErrorWithFileAndPlace) {
    sbtest::TempContent content;
    content.write("Bad.json", R"({"type": "template", "root": {"name": "T", "components": [
        {"type": "LayerMaskTestMasked", "fields": {"hits": ["Environment", "Enviroment"]}}]}})");
    World world;
    LogCapture log;
    auto t = Resources::load<ObjectTemplate>("Bad");
    // A bad name is logged but does not stop the template from loading.
    ASSERT_TRUE(t);
    auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Bad.json"), std::string::npos) << errors[0];
    // The path ends in the index of the bad entry: 1, the second name in the list.
    EXPECT_NE(errors[0].find("/root/components/0/fields/hits/1"), std::string::npos) << errors[0];
    // The good name still counts.
    EXPECT_EQ(LayerMask(instantiate(world, *t)->get<Masked>()->hits), Layers::mask({"Environment"}));
}
