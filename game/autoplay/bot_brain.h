#pragma once
// The bot's judgement: from what it sees each frame, what its hands should do. To win
// it guards against blows that wind up near it (turning to face them), keeps the
// enemies on one side, closes in on the nearest and throws combos, takes up weapons,
// goes for health when low, breaks the crates on its way and walks on toward -x (where
// every level goes) when no enemy is left. To lose it walks into the enemies and never
// strikes or guards. Between levels it takes Next Level (or, after the last level the
// menus offer, Home, Play and the first level) and Try Again. It keeps a little memory: when it last pressed what, how long it
// has not moved, when it last lost health.
#include <vector>

#include "engine/core/math.h"
#include "game/autoplay/autoplay_mode.h"
#include "game/autoplay/bot_intent.h"
#include "game/autoplay/bot_view.h"

class BotBrain {
public:
    explicit BotBrain(AutoplayMode mode, bool keepPlaying) : mode_(mode), keepPlaying_(keepPlaying) {}

    // `now` is real seconds since the start, the clock the hands press by.
    BotIntent decide(const BotView& view, double now);

private:
    BotIntent fight(const BotView& v, double now);
    BotIntent lose(const BotView& v);
    BotIntent endScreen(const BotView& v, double now);
    // Walk toward a point, keeping to the planks near a pit; true once there.
    bool walkTo(const BotView& v, sb::Vec3 goal, float reachX, float reachZ, BotIntent& out) const;
    void strike(const BotView& v, double now, bool useKick, BotIntent& out);
    void unstick(const BotView& v, double now, BotIntent& out);

    AutoplayMode mode_;
    bool keepPlaying_;
    double lastTap_ = -1;        // s
    int tapsInCombo_ = 0;
    double screenSince_ = -1;    // s the end screen has been up
    double lastClick_ = -1;
    float lastHealth_ = 1;
    double lastHurt_ = -10;      // s of the last health lost
    int hurtCount_ = 0;          // hits taken within a few seconds of each other
    double retreatUntil_ = -1;   // s: backing out of a crowd until then
    int retreatX_ = 0;
    sb::Vec3 lastPos_;
    double stillSince_ = 0;      // s since the fighter last moved while meaning to walk
    int detourZ_ = 0;
    double detourUntil_ = -1;
    sb::Vec3 crate_;             // the crate being broken, and since when
    double crateSince_ = 0;
    std::vector<sb::Vec3> skipped_;  // crates given up on
    bool gaveUpOn(sb::Vec3 crate) const;
};
