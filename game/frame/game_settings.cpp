#include "game/frame/game_settings.h"

#include "engine/core/resources.h"

[[maybe_unused]] static const auto& gameSettingsType = sb::registerDataAsset<GameSettings>("GameSettings");

std::shared_ptr<GameSettings> GameSettings::Load() { return sb::Resources::load<GameSettings>("GameSettings"); }
