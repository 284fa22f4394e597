#pragma once
// Health lying in the level: consumed by the first player within range, full health or
// not.
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

class HealthPickup : public sb::Component {
public:
    int RestoreHP = 1;                   // hit points given
    std::string pickupSFX;               // sound name played where the pickup was; empty plays none
    sb::TemplateRef pickupEffect;        // made where the pickup was
    float pickUpRange = 1;               // units from the player's position
    std::vector<sb::ObjectRef> Players;  // everything tagged "Player"

    template <class Visit> void fields(Visit& v) {
        v("RestoreHP", RestoreHP);
        v("pickupSFX", pickupSFX);
        v("pickupEffect", pickupEffect);
        v("pickUpRange", pickUpRange);
        v("Players", Players);
    }

    void start() override;
    void lateUpdate() override;

    void AddHealthToPlayer(sb::SceneObject* player);
};
