// The shipped sound table: every name the game plays is there and every clip loads.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/asset_loaders.h"

namespace sb {
namespace {

nlohmann::json readTable() {
    std::ifstream in(contentDir() + "/sounds/sounds.json");
    if (!in) return {};
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(AudioSoundTable, HoldsEveryNameTheGamePlays) {
    nlohmann::json table = readTable();
    ASSERT_TRUE(table.is_object() && table["AudioList"].is_array()) << "cannot read content/sounds/sounds.json";
    std::set<std::string> names;
    for (const auto& e : table["AudioList"]) names.insert(e.value("name", ""));
    for (const char* name : {"DefendHit", "Drop", "PlayerKnockDownVoice", "EnemyGroundPunchHit", "EnemyDeath", "PlayerHit",
                             "FootStep", "ButtonStart", "StarPop", "UIButtonPress", "Music"})
        EXPECT_TRUE(names.count(name)) << name;
}

TEST(AudioSoundTable, EveryEntryIsWellFormedAndItsClipsLoad) {
    nlohmann::json table = readTable();
    ASSERT_TRUE(table.is_object() && table["AudioList"].is_array());
    std::set<std::string> seen;
    for (const auto& e : table["AudioList"]) {
        std::string name = e.value("name", "");
        SCOPED_TRACE(name);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(seen.insert(name).second) << "listed twice";
        float volume = e.value("volume", -1.0f);
        EXPECT_TRUE(volume > 0 && volume <= 1) << volume;
        EXPECT_GE(e.value("MinTimeBetweenCall", -1.0f), 0);
        bool loop = e.value("loop", false);
        ASSERT_TRUE(e["clip"].is_array() && !e["clip"].empty());
        for (const auto& c : e["clip"]) {
            std::string path = c.get<std::string>();
            const AssetLoader* loader = findAssetLoader(path);
            ASSERT_TRUE(loader) << path;
            std::string error;
            auto clip = std::dynamic_pointer_cast<AudioClip>((*loader)(contentDir() + "/" + path, error));
            ASSERT_TRUE(clip) << error;
            EXPECT_GT(clip->length(), 0.02f) << path;
            EXPECT_LT(clip->length(), loop ? 30.0f : 3.0f) << path;
        }
    }
}

}  // namespace
}  // namespace sb
