/*
 * Reads the coin total from the preferences and turns a negative value into 0 with a warning.
 */
#include "game/ui/coin_wallet.h"

#include "engine/core/preferences.h"
#include "game/ui/stored_value_warning.h"

int readCoins(sb::World& world) {
    int coins = sb::Preferences::get().getInt("Coins");
    if (coins >= 0) return coins;
    warnStoredValue(world, "Coins", coins, "is below 0; counted as 0 coins until coins are earned or spent");
    return 0;
}
