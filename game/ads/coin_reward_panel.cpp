/*
 * Offers coins for watched videos and keeps the total in the "Coins" preference. A pack button
 * notes the chosen offer and starts the video; RewardUser, called by Data_Vo once a video has been
 * watched, reads that note to decide what to pay. The stored total may be negative, but the texts
 * show it as 0.
 */
#include "game/ads/coin_reward_panel.h"

#include <climits>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/preferences.h"
#include "engine/core/scene_object.h"
#include "game/ads/rewarded_video_flow.h"

[[maybe_unused]] static const auto coinRewardType =
    sb::registerComponent<CoinRewardPanel>("CoinRewardPanel")
        .answers("RewardCoinPack1", &CoinRewardPanel::RewardCoinPack1)
        .answers("RewardCoinPack2", &CoinRewardPanel::RewardCoinPack2)
        .answers("ShowRewardedAd", &CoinRewardPanel::ShowRewardedAd)
        .answers("RewardUser", &CoinRewardPanel::RewardUser)
        .answers("Back", &CoinRewardPanel::Back);

namespace {

// Adds to the stored total as it is (a negative one is not reset), never past the top.
int addCoins(int amount) {
    sb::Preferences& prefs = sb::Preferences::get();
    // Summed in long long so that a total near INT_MAX cannot overflow before the cap: 2147483600
    // + 300 is stored as 2147483647. A stored -50 plus 300 gives 250.
    long long total = (long long)prefs.getInt("Coins") + amount;
    int stored = total > INT_MAX ? INT_MAX : int(total);
    prefs.setInt("Coins", stored);
    return stored;
}

std::string progress(int v2Count) { return std::to_string(v2Count) + " / " + std::to_string(CoinRewardPanel::kPack2Videos); }

}  // namespace

void CoinRewardPanel::onEnable() {
    int coins = sb::Preferences::get().getInt("Coins");
    if (coinsText) coinsText->setText(std::to_string(coins < 0 ? 0 : coins));
    if (reward1Text) reward1Text->setText("0 / 1");
    if (reward2Text) reward2Text->setText(progress(v2Count));
}

void CoinRewardPanel::RewardCoinPack1() {
    // Must be set before the video starts, since RewardUser knows the offer only from this field.
    currentReward = 1;
    ShowRewardedAd();
}

void CoinRewardPanel::RewardCoinPack2() {
    currentReward = 2;
    ShowRewardedAd();
}

void CoinRewardPanel::ShowRewardedAd() {
    sb::World& w = world();
    // The payment finds the active panel anew, so the callback holds no panel.
    RewardedVideoFlow::Show(w, "CoinRewardPanel", [&w](sb::VelaShowResult r) { RewardedVideoFlow::HandleShowResult(w, r); });
}

void CoinRewardPanel::HandleShowResult(sb::VelaShowResult result) { RewardedVideoFlow::HandleShowResult(world(), result); }

void CoinRewardPanel::showCoins(int coins) {
    const std::string text = std::to_string(coins < 0 ? 0 : coins);
    if (coinsText) coinsText->setText(text);
    if (coinsTextMainMenu) coinsTextMainMenu->setText(text);
}

void CoinRewardPanel::RewardUser() {
    if (currentReward == 1) {
        showCoins(addCoins(kPack1));
    } else if (currentReward == 2) {
        // Counts first, then tests: from 2 the count becomes 3, 1000 coins are paid, and the text
        // returns to "0 / 3". After the first video it reads "1 / 3" and nothing is paid.
        if (++v2Count >= kPack2Videos) {
            v2Count = 0;
            showCoins(addCoins(kPack2));
        }
        if (reward2Text) reward2Text->setText(progress(v2Count));
    }
}

void CoinRewardPanel::Back() { object().setActive(false); }
