/*
 * Registers the settings asset type and loads the asset through one handle tied to its path.
 */
#include "game/frame/game_settings.h"

#include "engine/core/required_content.h"

[[maybe_unused]] static const auto& gameSettingsType = sb::registerDataAsset<GameSettings>("GameSettings");

namespace {
const sb::RequiredResource<GameSettings> settingsAsset{"GameSettings"};
}

std::shared_ptr<GameSettings> GameSettings::Load() { return settingsAsset.load(); }
