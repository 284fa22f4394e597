#pragma once
// The arena's scripted target: walks back and forth along x at a steady pace, is what
// the enemies fight (tagged "Player"), wobbles and says so when hit, and may strike
// the nearest enemy within reach on a timer, knocking down now and then.
#include <string>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/units/damage_object.h"

class BrawlTarget : public sb::Component, public IDamagable {
public:
    float walkSpeed = 1.5f;       // units per second
    float walkLimit = 12;         // units: turns back beyond x = ±walkLimit
    float strikeInterval = 0;     // s between strikes; 0 never strikes
    float strikeReach = 1.6f;     // units along x on either side
    float strikeDepth = 1;        // units along z on either side
    int strikeDamage = 5;         // hit points
    int knockDownEvery = 3;       // every n-th strike knocks down; 0 none
    std::string strikeSFX = "PunchHit";
    std::string hitSFX = "DummyHit";
    sb::TemplateRef hitEffect;    // shown where a blow lands; none shows nothing
    bool logHits = true;          // one line per hit taken
    sb::ObjectRef model;          // wobbles on a hit, leans into a strike
    float wobbleAngle = 14;       // degrees at the start of a wobble
    float wobbleTime = 0.45f;     // s
    int hitsTaken = 0;
    int strikes = 0;

    template <class Visit> void fields(Visit& v) {
        v("walkSpeed", walkSpeed);
        v("walkLimit", walkLimit);
        v("strikeInterval", strikeInterval);
        v("strikeReach", strikeReach);
        v("strikeDepth", strikeDepth);
        v("strikeDamage", strikeDamage);
        v("knockDownEvery", knockDownEvery);
        v("strikeSFX", strikeSFX);
        v("hitSFX", hitSFX);
        v("hitEffect", hitEffect);
        v("logHits", logHits);
        v("model", model);
        v("wobbleAngle", wobbleAngle);
        v("wobbleTime", wobbleTime);
        v("hitsTaken", hitsTaken);
        v("strikes", strikes);
    }

    void start() override;
    void fixedUpdate() override;
    void update() override;

    void Hit(const DamageObject& d) override;
    // The nearest enemy within reach takes one blow; none in reach, nothing happens.
    void Strike();

private:
    // Tilts the model about the depth axis, `degrees` toward -x first, and lets it swing back.
    sb::Routine wobble(float degrees);

    float direction_ = 1;     // along x
    float nextStrike_ = 0;    // game time, s
    sb::Quat modelRest_;
};
