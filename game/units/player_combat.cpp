#include "game/units/player_combat.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

[[maybe_unused]] static const auto playerCombatType =
    sb::registerComponent<PlayerCombat>("PlayerCombat").answers("Death", &PlayerCombat::Death).answers("Ready", &PlayerCombat::Ready);

namespace {

struct ComboHit { sb::Event<const std::string&> event; };
struct PlayerDefeated { sb::Event<sb::SceneObject*> event; };

}  // namespace

sb::Event<const std::string&>& PlayerCombat::OnComboHit(sb::World& world) {
    if (auto* s = world.service<ComboHit>()) return s->event;
    return world.setService(std::make_unique<ComboHit>()).event;
}

sb::Event<sb::SceneObject*>& PlayerCombat::OnPlayerDefeated(sb::World& world) {
    if (auto* s = world.service<PlayerDefeated>()) return s->event;
    return world.setService(std::make_unique<PlayerDefeated>()).event;
}

void PlayerCombat::awake() {}
void PlayerCombat::onEnable() {}
void PlayerCombat::start() {}
void PlayerCombat::update() {}
void PlayerCombat::fixedUpdate() {}
void PlayerCombat::lateUpdate() {}
void PlayerCombat::onDisable() {}
void PlayerCombat::OnInputEvent(const std::string&, BUTTONSTATE) {}
void PlayerCombat::OnDirectionInputEvent(sb::Vec2, bool) {}
void PlayerCombat::doAttack(const DamageObject&, UNITSTATE, const std::string&) {}
void PlayerCombat::Ready() {}
void PlayerCombat::CheckForHit() {}
sb::Routine PlayerCombat::JumpKickInProgress() { co_return; }
bool PlayerCombat::NearbyEnemyDown() { return false; }
bool PlayerCombat::isFacingTarget(const sb::SceneObject*) const { return false; }
bool PlayerCombat::IsGrounded() { return false; }
void PlayerCombat::TurnToDir(DIRECTION) {}
void PlayerCombat::SetVelocity(sb::Vec3) {}
void PlayerCombat::Defend(bool) {}
void PlayerCombat::Hit(const DamageObject&) {}
void PlayerCombat::UpdateHitCounter() {}
void PlayerCombat::Defend(const DamageObject&) {}
sb::Routine PlayerCombat::KnockDownSequence(sb::ObjectRef) { co_return; }
void PlayerCombat::Death() {}
sb::Routine PlayerCombat::ReStartLevel() { co_return; }
double PlayerCombat::Now() const { return 0; }
