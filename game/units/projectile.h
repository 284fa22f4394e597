#pragma once
// Something thrown: flies straight along the level at a constant speed and hits what is
// tagged "Enemy"; it passes through everything else (walls, the player, props). It never
// leaves by itself; a TimeToLive on its template removes it.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "game/units/damage_object.h"
#include "game/units/unit_state.h"

class Projectile : public sb::Component {
public:
    float speed = 10;                       // units/s
    DIRECTION direction = DIRECTION::Right;  // set by the spawner: Right flies toward -x
    bool destroyOnHit = false;              // removed after its first damaging hit
    sb::TemplateRef EffectOnSpawn;          // made where it starts
    DamageObject damage;                    // the template's own, unless the spawner hands one over

    template <class Visit> void fields(Visit& v) {
        v("speed", speed);
        v("direction", direction);
        v("destroyOnHit", destroyOnHit);
        v("EffectOnSpawn", EffectOnSpawn);
        v("damage", damage);
    }

    void start() override;
    void onTriggerEnter(sb::Collider& other) override;

    void SetDamage(const DamageObject& d) { damage = d; }
};
