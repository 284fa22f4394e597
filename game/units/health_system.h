#pragma once
// A unit's hit points. Every change is announced through one world-wide event, and the
// unit's object gets "Death" each time a subtraction leaves it at 0.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/sprite.h"

class HealthSystem : public sb::Component {
public:
    int MaxHp = 20;                            // must be above 0
    int CurrentHp = 20;                        // kept in 0..MaxHp
    bool invulnerable = false;                 // damage is ignored, but still announced
    sb::AssetRef<sb::ui::Sprite> HUDPortrait;  // shown by the HUD for this unit
    std::string PlayerName;                    // shown by the HUD

    // (1 / MaxHp) * CurrentHp, 0 dead .. 1 full, and the unit's object. The HUD tells
    // the player from enemies by the object's tag. One event for all units of a world.
    static sb::Event<float, sb::SceneObject*>& onHealthChange(sb::World& world);

    template <class Visit> void fields(Visit& v) {
        v("MaxHp", MaxHp);
        v("CurrentHp", CurrentHp);
        v("invulnerable", invulnerable);
        v("HUDPortrait", HUDPortrait);
        v("PlayerName", PlayerName);
    }

    void awake() override;
    void start() override;

    void SubstractHealth(int damage);
    void AddHealth(int amount);
    bool isDead() const { return CurrentHp == 0; }

private:
    void SendUpdateEvent();
};
