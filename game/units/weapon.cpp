#include "game/units/weapon.h"

#include <algorithm>

#include "engine/core/object_template.h"
#include "engine/core/scene_object.h"

void Weapon::useWeapon() { timesToUse = std::clamp(timesToUse - 1, 0, 1000); }

void Weapon::onHitSomething() {
    if (degenerateType == DEGENERATETYPE::DEGENERATEONHIT) useWeapon();
    // From the last use on, every hit sounds like the break; the record keeps it.
    if (timesToUse == 1) damageObject.hitSFX = breakSound;
}

sb::SceneObject* Weapon::BreakWeapon(sb::World& world, sb::Vec3 fallback) const {
    if (!WeaponEndState) return nullptr;
    // The hand's copy is still there: its removal waits for the end of the frame.
    const sb::SceneObject* hand = handInstance.get();
    return sb::instantiate(world, *WeaponEndState.get(), hand ? hand->position() : fallback, sb::Quat::identity());
}
