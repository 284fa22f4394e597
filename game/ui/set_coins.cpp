#include "game/ui/set_coins.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/ui/coin_wallet.h"

[[maybe_unused]] static const auto setCoinsType = sb::registerComponent<SetCoins>("SetCoins");

void SetCoins::onEnable() {
    if (!coinsText) {
        sb::logError("SetCoins on '", object().path(), "': no coinsText; the coin total is not shown");
        return;
    }
    coinsText->setText(std::to_string(readCoins(world())));
}
