// The player's pickups and weapons: taking an item the player stands at, holding a
// weapon in the hand, swinging it and its removal once it is used up.
#include <memory>

#include "engine/core/object_template.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/audio/global_audio_player.h"
#include "game/units/player_combat.h"

namespace {

constexpr float kPickupDuration = 0.3f;  // s in PICKUPITEM before Ready
constexpr float kPickupGrab = 0.2f;      // s into the pickup when the item is taken

}  // namespace

void PlayerCombat::ItemInRange(sb::SceneObject* item) { itemInRange = item; }

void PlayerCombat::ItemOutOfRange(sb::SceneObject* item) {
    if (itemInRange.get() == item) itemInRange = nullptr;
}

void PlayerCombat::interactWithItem() {
    if (!itemInRange) return;
    SetAnimatorTrigger("Pickup");
    SetState(UNITSTATE::PICKUPITEM);
    SetVelocity(sb::Vec3::zero());
    invoke("Ready", kPickupDuration);
    invoke("pickupItem", kPickupGrab);
}

void PlayerCombat::pickupItem() {
    // Taken by someone else or removed in the meantime: nothing to take.
    sb::SceneObject* item = itemInRange.get();
    if (!item || item->isDestroyed()) return;
    item->send("OnPickup", &object());
}

void PlayerCombat::equipWeapon(const Weapon& weapon) {
    currentWeapon = std::make_shared<Weapon>(weapon);
    currentWeapon->damageObject.inflictor = &object();
    currentWeapon->handInstance = nullptr;
    // The hand model keeps its template's placement relative to the bone.
    sb::SceneObject* bone = weaponBone.get();
    if (currentWeapon->playerHandPrefab && bone)
        currentWeapon->handInstance = sb::instantiate(world(), *currentWeapon->playerHandPrefab.get(), bone);
}

void PlayerCombat::useCurrentWeapon() {
    Weapon& w = *currentWeapon;
    SetState(UNITSTATE::USEWEAPON);
    TurnToDir(currentDirection);
    SetVelocity(sb::Vec3::zero());

    w.damageObject.inflictor = &object();
    lastAttackInput = "WeaponAttack";
    lastAttackTime = Now();
    lastAttack = std::make_shared<DamageObject>(w.damageObject);
    lastAttackDirection = currentDirection;

    if (!w.damageObject.animTrigger.empty()) SetAnimatorTrigger(w.damageObject.animTrigger);
    if (!w.useSound.empty()) GlobalAudioPlayer::of(world()).PlaySFX(w.useSound);
    const float duration = w.damageObject.duration;
    invoke("Ready", duration);

    if (w.degenerateType == DEGENERATETYPE::DEGENERATEONUSE) {
        w.useWeapon();
        if (w.timesToUse == 0) startRoutine(destroyCurrentWeapon(duration), "destroyCurrentWeapon");
    } else if (w.timesToUse == 1) {
        // The swing that starts with one use left is the last, hit or miss.
        startRoutine(destroyCurrentWeapon(duration), "destroyCurrentWeapon");
    }
}

sb::Routine PlayerCombat::destroyCurrentWeapon(float delay) {
    co_await sb::seconds(delay);
    std::shared_ptr<Weapon> w = currentWeapon;
    if (!w) co_return;
    if (w->degenerateType == DEGENERATETYPE::DEGENERATEONUSE) GlobalAudioPlayer::of(world()).PlaySFX(w->breakSound);
    sb::SceneObject* hand = w->handInstance.get();
    if (hand) world().destroy(hand);
    const sb::SceneObject* bone = weaponBone.get();
    w->BreakWeapon(world(), bone ? bone->position() : object().position());
    currentWeapon = nullptr;
}
