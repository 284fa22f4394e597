// The shipped sound table: every name the game plays is there and every clip loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <vector>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/asset_loaders.h"

namespace sb {
namespace {

// Never throws on a bad file: one that cannot be opened gives a null value and malformed JSON a
// discarded one. Neither is an object, so callers must test is_object() before they index the
// result.
nlohmann::json readTable() {
    std::ifstream in(contentDir() + "/sounds/sounds.json");
    if (!in) return {};
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(AudioSoundTable, HoldsEveryNameTheGamePlays) {
    nlohmann::json table = readTable();
    // The order matters: indexing a discarded value would throw, while a missing AudioList in a
    // real object reads as null and simply fails is_array().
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
        // The fallbacks here are values that the checks below reject, so a missing name, volume or
        // MinTimeBetweenCall fails just as a bad one does. Only loop may be left out, and then
        // means false.
        std::string name = e.value("name", "");
        SCOPED_TRACE(name);
        EXPECT_FALSE(name.empty());
        // insert() reports false in second when the name is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(seen.insert(name).second) << "listed twice";
        float volume = e.value("volume", -1.0f);
        EXPECT_TRUE(volume > 0 && volume <= 1) << volume;
        // Zero is allowed here, unlike for the volume.
        EXPECT_GE(e.value("MinTimeBetweenCall", -1.0f), 0);
        bool loop = e.value("loop", false);
        ASSERT_TRUE(e["clip"].is_array() && !e["clip"].empty());
        for (const auto& c : e["clip"]) {
            std::string path = c.get<std::string>();
            const AssetLoader* loader = findAssetLoader(path);
            ASSERT_TRUE(loader) << path;
            std::string error;
            // The cast gives null both when loading fails and when the loader returns an asset
            // that is not an AudioClip.
            auto clip = std::dynamic_pointer_cast<AudioClip>((*loader)(contentDir() + "/" + path, error));
            ASSERT_TRUE(clip) << error;
            EXPECT_GT(clip->length(), 0.02f) << path;
            // A looping entry may run up to 30 s, any other must stay under 3 s.
            EXPECT_LT(clip->length(), loop ? 30.0f : 3.0f) << path;
        }
    }
}

// Fields of content that name a sound, and the animation event that plays one.
bool namesSound(const std::string& key) {
    // The match is exact and minds case, which is why both SFX and sfx are listed.
    static const std::set<std::string> keys = {
        "hitSFX", "knockdownVoiceSFX", "hitVoiceSFX", "deathVoiceSFX", "defenceHitSFX", "dropSFX", "jumpUpVoice",
        "jumpLandVoice", "useSound", "breakSound", "SFX", "pickupSFX", "HitSound", "sfx", "SFXOnButtonPress",
        "SFXOnButtonSelect", "LevelMusic"};
    return keys.count(key) != 0;
}

// Walks the whole JSON tree and adds a pair of sound name and place to out. The place grows with
// each level, so a field sfx in the first element of objects is reported as /objects/0/sfx. Plain
// values end the recursion.
void collectSoundNames(const nlohmann::json& j, const std::string& where, std::vector<std::pair<std::string, std::string>>& out) {
    if (j.is_object()) {
        if (j.value("call", "") == "PlaySFX" && j.contains("arg") && j["arg"].is_string())
            out.emplace_back(j["arg"].get<std::string>(), where + "/arg");
        for (const auto& [key, value] : j.items()) {
            // An empty text is passed over, so it is not looked up as a missing sound.
            if (namesSound(key) && value.is_string() && !value.get<std::string>().empty())
                out.emplace_back(value.get<std::string>(), where + "/" + key);
            // Goes into the value whether or not its key names a sound, since such fields can sit
            // at any depth.
            collectSoundNames(value, where + "/" + key, out);
        }
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) collectSoundNames(j[i], where + "/" + std::to_string(i), out);
    }
}

TEST(AudioSoundTable, HoldsEverySoundNameContentUses) {
    nlohmann::json table = readTable();
    ASSERT_TRUE(table.is_object() && table["AudioList"].is_array());
    std::set<std::string> names;
    for (const auto& e : table["AudioList"]) names.insert(e.value("name", ""));

    for (const auto& entry : std::filesystem::recursive_directory_iterator(contentDir())) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // The table itself is what the names are checked against, so it is not searched for uses.
        if (entry.path().filename() == "sounds.json") continue;
        std::ifstream in(entry.path());
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false, true);  // content allows // comments
        std::string file = std::filesystem::relative(entry.path(), contentDir()).generic_string();
        ASSERT_FALSE(j.is_discarded()) << file << ": not valid JSON";
        std::vector<std::pair<std::string, std::string>> used;
        collectSoundNames(j, "", used);
        for (const auto& [name, path] : used) {
            EXPECT_TRUE(names.count(name)) << file << " " << path << ": no sound named '" << name << "' in sounds/sounds.json";
        }
    }
}

}  // namespace
}  // namespace sb
