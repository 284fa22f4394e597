/*
 * Hands a watched video's reward to whoever is active: level receivers first, the coin panel
 * otherwise. Its object survives scene loads.
 */
#include "game/ads/data_vo.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/ads/coin_reward_panel.h"
#include "game/ads/reward_receiver.h"

[[maybe_unused]] static const auto dataType = sb::registerComponent<Data_Vo>("Data_Vo");

void Data_Vo::awake() { object().setKeepOnSceneLoad(true); }

void Data_Vo::RewardedAdWatched(sb::World& world) {
    sb::log("Reward Received");
    auto bars = world.findAllActive<LevelRewardReceiver>();
    // One active receiver is enough to shut out the coin panel, even if none of them takes the
    // reward.
    if (!bars.empty()) {
        for (LevelRewardReceiver* bar : bars)
            if (bar->TakesLevelReward()) bar->RewardUser();
        return;
    }
    if (CoinRewardPanel* panel = world.findActive<CoinRewardPanel>()) panel->RewardUser();
}
