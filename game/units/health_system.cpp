/*
 * Keeps a unit's hit points within bounds and reports them as a fraction. Subtracting and adding
 * both clamp first and announce afterwards, so listeners receive the new value. The event lives in
 * a service of the world, shared by its units, and awake() corrects MaxHp before it is used as a
 * divisor.
 */
#include "game/units/health_system.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/audio/global_audio_player.h"

[[maybe_unused]] static const auto healthSystemType = sb::registerComponent<HealthSystem>("HealthSystem");

namespace {

struct HealthChange { sb::Event<float, sb::SceneObject*> event; };

// With a maximum of 20, 25 becomes 20 and -3 becomes 0.
int clampHp(int hp, int maxHp) { return std::max(0, std::min(hp, maxHp)); }

}  // namespace

// The event is created on first request, so subscribers and units may ask for it in either order.
sb::Event<float, sb::SceneObject*>& HealthSystem::onHealthChange(sb::World& world) {
    if (auto* s = world.service<HealthChange>()) return s->event;
    return world.setService(std::make_unique<HealthChange>()).event;
}

void HealthSystem::awake() {
    // The announcement divides by it.
    if (MaxHp <= 0) {
        sb::logError("HealthSystem on '", object().path(), "': MaxHp must be above 0, not ", MaxHp, "; using 1");
        MaxHp = 1;
    }
}

// The HUD shows the starting health.
void HealthSystem::start() { SendUpdateEvent(); }

void HealthSystem::SubstractHealth(int damage) {
    if (!invulnerable) {
        GlobalAudioPlayer::of(world()).PlaySFX("PlayerHit");
        CurrentHp = clampHp(CurrentHp - damage, MaxHp);
        // Sent on every subtraction that ends at 0; the death handlers deal with repeats.
        if (CurrentHp == 0) object().send("Death");
    }
    SendUpdateEvent();
}

void HealthSystem::AddHealth(int amount) {
    CurrentHp = clampHp(CurrentHp + amount, MaxHp);
    SendUpdateEvent();
}

void HealthSystem::SendUpdateEvent() {
    auto& event = onHealthChange(world());
    if (!event.hasSubscribers()) return;
    // With 5 of 20 hit points this sends 0.05 * 5 = 0.25.
    event.raise((1.0f / float(MaxHp)) * float(CurrentHp), &object());
}
