#pragma once
// A prop that reacts to every blow: a sound, a broken copy of itself left behind, and
// by chance one of its items thrown up. It stays unless it is set to go on the first hit.
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "game/units/damage_object.h"

class BreakableObject : public sb::Component, public IDamagable {
public:
    std::string hitSFX;                      // played at the prop; empty plays nothing
    sb::TemplateRef destroyedGO;             // the broken version, made at every hit
    bool orientToImpactDir = false;          // the broken version faces the attacker's side
    std::vector<sb::TemplateRef> spawnItems; // one may drop per hit, each equally likely
    float spawnChance = 100;                 // percent
    bool destroyOnHit = false;

    template <class Visit> void fields(Visit& v) {
        v("hitSFX", hitSFX);
        v("destroyedGO", destroyedGO);
        v("orientToImpactDir", orientToImpactDir);
        v("spawnItems", spawnItems);
        v("spawnChance", spawnChance);
        v("destroyOnHit", destroyOnHit);
    }

    static constexpr float kDropUpSpeed = 8;  // units per second

    void awake() override;
    void Hit(const DamageObject& d) override;

    // Whether a draw of 0..99 drops an item at `chancePercent`.
    static bool Drops(int draw, float chancePercent) { return float(draw) < chancePercent; }

private:
    void SpawnDestroyedVersion(const DamageObject& d);
    void SpawnItem();
};
