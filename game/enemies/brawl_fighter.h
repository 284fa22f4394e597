#pragma once
// The fighting arena's player, played by script: punches and kicks by turns through the
// input events, as a held-down pad would, faces about now and then so both halves of the
// crowd meet its blows, and is healed back to full whenever it falls to half, so the
// crowd's blows land (hits, knock-downs, the HUD's bar) without ending the run.
#include "engine/core/component.h"

class BrawlFighter : public sb::Component {
public:
    float attackInterval = 0.3f;  // s of game time between one press and the next
    float turnInterval = 2.5f;    // s between turns; 0 never turns
    float healBelow = 0.5f;       // share of MaxHp under which health is filled again
    int heals = 0;                // times health was filled again

    template <class Visit> void fields(Visit& v) {
        v("attackInterval", attackInterval);
        v("turnInterval", turnInterval);
        v("healBelow", healBelow);
        v("heals", heals);
    }

    void update() override;

private:
    void attack();
    void turn();
    void keepAlive();

    float untilAttack_ = 0, untilTurn_ = 0;
    int presses_ = 0;
    float facing_ = 1;       // the horizontal direction last asked for
    bool releaseDue_ = false;
    bool stopDue_ = false;
};
