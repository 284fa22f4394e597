/*
 * Checks that GameSettings::Load hands out one shared object, so an edit through one pointer shows
 * through a later load, and that a typed load gives null for a wrong type or an unknown path.
 */
#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "game/frame/game_settings.h"

namespace {

TEST(GameSettingsAsset, LoadsOnceAndChangesAreSeenByLaterReaders) {
    auto a = GameSettings::Load();
    ASSERT_NE(a, nullptr) << "content/GameSettings.json must load as a GameSettings";
    auto b = GameSettings::Load();
    EXPECT_EQ(a, b);
    float before = a->SFXVolume;
    a->SFXVolume = 0.25f;
    EXPECT_FLOAT_EQ(GameSettings::Load()->SFXVolume, 0.25f);
    // Later loads in this process can get the same object, so the old volume is put back.
    a->SFXVolume = before;
}

TEST(GameSettingsAsset, AnotherTypeAtThePathCountsAsMissing) {
    // A sound clip is an asset, but not a GameSettings.
    ASSERT_NE(sb::Resources::load("sounds/sfx/footstep_1"), nullptr);
    EXPECT_EQ(sb::Resources::load<GameSettings>("sounds/sfx/footstep_1"), nullptr);
    EXPECT_EQ(sb::Resources::load<GameSettings>("NoSuchSettings"), nullptr);
}

}  // namespace
