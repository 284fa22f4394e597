/*
 * Each late update measures how far the listed players are from the pickup and hands one within
 * range to AddHealthToPlayer. That call heals, makes the effect and the sound, and destroys the
 * pickup last.
 */
#include "game/units/health_pickup.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/audio/global_audio_player.h"
#include "game/units/health_system.h"
#include "game/units/pickup_players.h"

[[maybe_unused]] static const auto healthPickupType = sb::registerComponent<HealthPickup>("HealthPickup");

void HealthPickup::start() { findPickupPlayers(world(), Players); }

void HealthPickup::lateUpdate() {
    findPickupPlayers(world(), Players);
    const sb::Vec3 here = object().position();
    for (const sb::ObjectRef& ref : Players) {
        sb::SceneObject* p = ref.get();
        // Destroying the pickup does not leave this loop, so testing its own object here keeps a
        // second player in range from being healed too.
        if (!p || p->isDestroyed() || object().isDestroyed()) continue;
        // The distance counts all three axes and must be strictly smaller: with a range of 1, a
        // player exactly 1 unit away gets nothing.
        if ((p->position() - here).length() < pickUpRange) AddHealthToPlayer(p);
    }
}

void HealthPickup::AddHealthToPlayer(sb::SceneObject* player) {
    if (HealthSystem* health = player ? player->get<HealthSystem>() : nullptr)
        health->AddHealth(RestoreHP);
    else
        sb::log("HealthPickup on '", object().path(), "': '", player ? player->path() : std::string("none"),
                "' has no HealthSystem to restore; consumed anyway");
    const sb::Vec3 here = object().position();
    if (pickupEffect) sb::instantiate(world(), *pickupEffect.get(), here, sb::Quat::identity());
    if (!pickupSFX.empty()) GlobalAudioPlayer::of(world()).PlaySFXAtPosition(pickupSFX, here);
    world().destroy(&object());
}
