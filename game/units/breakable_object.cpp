#include "game/units/breakable_object.h"

#include "engine/core/component_registry.h"
#include "engine/core/object_template.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_body.h"
#include "game/audio/global_audio_player.h"

[[maybe_unused]] static const auto breakableObjectType = sb::registerComponent<BreakableObject>("BreakableObject");

// The player's blows test this layer.
void BreakableObject::awake() { object().setLayer("DestroyableObject"); }

void BreakableObject::Hit(const DamageObject& d) {
    // Removed at the end of the frame: a second blow in it must not break it again.
    if (object().isDestroyed()) return;
    if (!hitSFX.empty()) GlobalAudioPlayer::of(world()).PlaySFXAtPosition(hitSFX, object().position());
    if (destroyedGO) SpawnDestroyedVersion(d);
    if (!spawnItems.empty()) SpawnItem();
    if (destroyOnHit) world().destroy(&object());
}

void BreakableObject::SpawnDestroyedVersion(const DamageObject& d) {
    sb::SceneObject* broken =
        sb::instantiate(world(), *destroyedGO.get(), object().position(), object().rotation());
    const sb::SceneObject* by = d.inflictor.get();
    if (!broken || !orientToImpactDir || !by) return;
    // An attacker straight above or below counts as on the +x side.
    float side = by->position().x - object().position().x < 0 ? -1.0f : 1.0f;
    broken->setRotation(sb::Quat::lookRotation({0, 0, side}));
}

void BreakableObject::SpawnItem() {
    if (!Drops(sb::Random::range(0, 100), spawnChance)) return;
    const sb::TemplateRef& pick = spawnItems[size_t(sb::Random::range(0, int(spawnItems.size())))];
    if (!pick) return;
    sb::SceneObject* item = sb::instantiate(world(), *pick.get(), object().position(), pick->root().rotation);
    if (!item) return;
    if (auto* body = item->get<sb::PhysicsBody>()) body->setVelocity({0, kDropUpSpeed, 0});
}
