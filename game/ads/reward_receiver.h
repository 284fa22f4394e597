#pragma once
// What a completed rewarded video pays through during a level: the HUD's player bar,
// one floor up, implements this so the ad layer can reach it.
class LevelRewardReceiver {
public:
    virtual ~LevelRewardReceiver() = default;
    // The receiver takes part in this payment (the player's bar does, an enemy's not).
    virtual bool TakesLevelReward() const = 0;
    virtual void RewardUser() = 0;
};
