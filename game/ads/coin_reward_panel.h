#pragma once
// The main menu's coin offers: a watched video pays 300 coins (offer 1), or counts
// towards 1000 coins paid for every third (offer 2). Progress on offer 2 lives in the
// panel, so a new panel starts it at 0.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/online/ad_networks.h"
#include "engine/ui/text.h"

class CoinRewardPanel : public sb::Component {
public:
    sb::Ref<sb::ui::Text> coinsText, coinsTextMainMenu;
    sb::Ref<sb::ui::Text> reward1Text, reward2Text;
    int v2Count = 0;        // videos towards offer 2, 0 to 2
    int currentReward = 0;  // the offer whose video is playing: 1 or 2

    static constexpr int kPack1 = 300, kPack2 = 1000, kPack2Videos = 3;

    template <class Visit> void fields(Visit& v) {
        v("coinsText", coinsText);
        v("coinsTextMainMenu", coinsTextMainMenu);
        v("reward1Text", reward1Text);
        v("reward2Text", reward2Text);
        v("v2Count", v2Count);
        v("currentReward", currentReward);
    }

    void onEnable() override;

    void RewardCoinPack1();
    void RewardCoinPack2();
    void ShowRewardedAd();
    void HandleShowResult(sb::VelaShowResult result);
    void RewardUser();
    void Back();

private:
    void showCoins(int coins);
};
