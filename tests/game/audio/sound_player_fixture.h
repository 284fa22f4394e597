#pragma once
// A world with a sound player built in code over short test tones, and the settings
// asset's volume factors set to values easy to tell apart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_test_support.h"
#include "engine/core/world.h"
#include "game/audio/audio_player.h"
#include "game/frame/game_settings.h"

namespace sbtest {

inline AudioItem soundItem(std::string name, std::vector<std::shared_ptr<sb::AudioClip>> clips, float volume = 1,
                           float minTimeBetweenCall = 0, bool loop = false) {
    AudioItem item;
    item.name = std::move(name);
    item.volume = volume;
    item.MinTimeBetweenCall = minTimeBetweenCall;
    item.loop = loop;
    for (auto& c : clips) item.clip.emplace_back(c);
    return item;
}

struct SoundPlayerFixture : testing::Test {
    sb::World world;
    std::shared_ptr<GameSettings> settings = GameSettings::Load();
    float savedSfx = 0, savedMusic = 0;

    void SetUp() override {
        ASSERT_NE(settings, nullptr);
        savedSfx = settings->SFXVolume;
        savedMusic = settings->MusicVolume;
        settings->SFXVolume = 0.5f;
        settings->MusicVolume = 0.25f;
    }
    void TearDown() override {
        settings->SFXVolume = savedSfx;
        settings->MusicVolume = savedMusic;
    }

    // Built whole, as a template copy would be: the table is there when it wakes.
    AudioPlayer* makePlayer(std::vector<AudioItem> table, sb::SceneObject* parent = nullptr) {
        sb::World::BuildScope build(world);
        sb::SceneObject* o = world.create("AudioPlayer", parent);
        o->add<sb::AudioSource>()->mixerGroup = "SFX";
        auto* p = o->add<AudioPlayer>();
        p->AudioList = std::move(table);
        return p;
    }

    std::vector<sb::SceneObject*> childrenNamed(const sb::SceneObject& parent, const std::string& name) const {
        std::vector<sb::SceneObject*> out;
        for (sb::SceneObject* c : parent.children())
            if (c->name() == name && !c->isDestroyed()) out.push_back(c);
        return out;
    }

    std::vector<sb::SceneObject*> rootsNamed(const std::string& name) const {
        std::vector<sb::SceneObject*> out;
        for (sb::SceneObject* r : world.roots())
            if (r->name() == name && !r->isDestroyed()) out.push_back(r);
        return out;
    }
};

}  // namespace sbtest
