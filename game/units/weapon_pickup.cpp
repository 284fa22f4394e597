/*
 * Measures the players' distances in lateUpdate and remembers at most one player as being in
 * range, sending messages as that changes. OnPickup plays the effect and sound, gives the weapon
 * to a player object that has a PlayerCombat, and then destroys the pickup.
 */
#include "game/units/weapon_pickup.h"

#include "engine/core/component_registry.h"
#include "engine/core/object_template.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/audio/global_audio_player.h"
#include "game/units/pickup_players.h"
#include "game/units/player_combat.h"

[[maybe_unused]] static const auto weaponPickupType =
    sb::registerComponent<WeaponPickup>("WeaponPickup").answers("OnPickup", &WeaponPickup::OnPickup);

void WeaponPickup::start() { findPickupPlayers(world(), Players); }

void WeaponPickup::lateUpdate() {
    findPickupPlayers(world(), Players);
    const sb::Vec3 here = object().position();
    for (const sb::ObjectRef& ref : Players) {
        sb::SceneObject* p = ref.get();
        // A destroyed player can still be reached through its reference until it is removed, so
        // both are checked.
        if (!p || p->isDestroyed()) continue;
        const float d = (p->position() - here).length();
        // Exactly at the range changes nothing either way.
        if (d < pickUpRange && !playerinRange) {
            playerinRange = p;
            p->send("ItemInRange", &object());
            return;
        }
        if (d > pickUpRange && playerinRange) {
            p->send("ItemOutOfRange", &object());
            playerinRange = nullptr;
        }
    }
}

void WeaponPickup::OnPickup(sb::SceneObject* player) {
    if (pickupEffect) sb::instantiate(world(), *pickupEffect.get(), object().position(), sb::Quat::identity());
    GlobalAudioPlayer::of(world()).PlaySFX(SFX);
    GiveWeaponToPlayer(player);
    // The weapon is a member of this component, so it is handed over before the object that holds
    // it is destroyed.
    world().destroy(&object());
}

void WeaponPickup::GiveWeaponToPlayer(sb::SceneObject* player) {
    if (!player) return;
    if (PlayerCombat* pc = player->get<PlayerCombat>()) pc->equipWeapon(weapon);
}
