// The sound player the level bootstrap creates from the resource folder.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/asset_loaders.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "game/audio/audio_player.h"
#include "game/audio/global_audio_player.h"

namespace {

// The template and sounds.json are compared from both sides: an entry missing from the player
// fails the lookup by name, and an extra one fails the comparison of sizes.
TEST(AudioPlayerTemplate, CarriesTheWholeSoundTable) {
    auto original = sb::Resources::load<sb::ObjectTemplate>("AudioPlayer");
    ASSERT_NE(original, nullptr) << "content/AudioPlayer.json must load as a template";
    sb::World world;
    sb::SceneObject* o = sb::instantiate(world, *original);
    auto* player = o->get<AudioPlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->source.get(), o->get<sb::AudioSource>());
    EXPECT_EQ(player->source->mixerGroup, "SFX");
    EXPECT_EQ(GlobalAudioPlayer::of(world).audioPlayer.get(), player);

    // Holds pointers into AudioList, which stay valid because the list is not changed during the
    // test. A repeated name makes emplace return false and is reported.
    std::map<std::string, const AudioItem*> byName;
    for (const AudioItem& item : player->AudioList) {
        EXPECT_TRUE(byName.emplace(item.name, &item).second) << item.name << " is listed twice";
        for (const auto& clip : item.clip) EXPECT_TRUE(clip) << item.name << ": clip " << clip.path << " did not load";
    }

    std::ifstream in(sb::contentDir() + "/sounds/sounds.json");
    // With exceptions off, a missing or malformed file gives a discarded value. The next check
    // tests is_object() first, since indexing such a value by name would throw.
    nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(table.is_object() && table["AudioList"].is_array()) << "cannot read content/sounds/sounds.json";
    EXPECT_EQ(player->AudioList.size(), table["AudioList"].size());
    for (const auto& e : table["AudioList"]) {
        std::string name = e.value("name", "");
        SCOPED_TRACE(name);
        auto it = byName.find(name);
        ASSERT_NE(it, byName.end()) << "missing from the sound player";
        const AudioItem& item = *it->second;
        // A volume left out of the table is expected to be 0, and a missing loop flag to be false.
        EXPECT_FLOAT_EQ(item.volume, e.value("volume", 0.0f));
        EXPECT_EQ(item.loop, e.value("loop", false));
        // Must stop on a mismatch, because the loop below indexes both lists by the same i. Clip
        // paths are held without their extension, so ".wav" is added for the comparison.
        ASSERT_EQ(item.clip.size(), e["clip"].size());
        for (size_t i = 0; i < item.clip.size(); ++i)
            EXPECT_EQ(item.clip[i].path + ".wav", e["clip"][i].get<std::string>());
    }
}

TEST(AudioPlayerTemplate, PlaysTheGamesSoundsByName) {
    auto original = sb::Resources::load<sb::ObjectTemplate>("AudioPlayer");
    ASSERT_NE(original, nullptr);
    sb::World world;
    sb::SceneObject* o = sb::instantiate(world, *original);
    auto* player = o->get<AudioPlayer>();
    ASSERT_NE(player, nullptr);
    // A plain play goes to the shared source and adds no child, which is why the positioned play
    // below must be the only one.
    GlobalAudioPlayer::of(world).PlaySFX("PlayerHit");
    EXPECT_EQ(player->source->playingClips().size(), 1u);
    // The repeat guard counts from time 0, so a guard of less than this second cannot drop the
    // positioned play.
    world.runSeconds(1);
    GlobalAudioPlayer::of(world).PlaySFXAtPosition("EnemyDeath", {2, 0, 0});
    ASSERT_EQ(o->childCount(), 1u);
    EXPECT_TRUE(o->child(0)->get<sb::AudioSource>()->isPlaying());
    GlobalAudioPlayer::of(world).PlayMusic("Music");
    sb::SceneObject* music = world.find("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->get<sb::AudioSource>()->isPlaying());
    EXPECT_TRUE(music->get<sb::AudioSource>()->loop);
}

}  // namespace
