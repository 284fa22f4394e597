/*
 * Turns game events into short-lived HUD notices and fills in the coin count. awake() publishes
 * the component as the world's latest manager and reports unset fields; onEnable() resets the
 * notices and subscribes, and onDisable() undoes the subscriptions. The event handlers pass their
 * object to EnableText(), which switches it on and starts a routine that switches it off after the
 * wait.
 */
#include "game/ui/hud_manager.h"

#include <memory>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/enemies/enemy_actions.h"
#include "game/units/player_combat.h"

[[maybe_unused]] static const auto hudManagerType = sb::registerComponent<HUDManager>("HUDManager");

namespace {

struct LatestHUDManager { sb::Ref<HUDManager> ref; };

// Returns the slot by reference, creating it on first use, so that awake() can assign to it. Being
// a world service, it is kept apart for each world.
sb::Ref<HUDManager>& latest(sb::World& world) {
    if (auto* s = world.service<LatestHUDManager>()) return s->ref;
    return world.setService(std::make_unique<LatestHUDManager>()).ref;
}

void deactivate(const sb::ObjectRef& obj) {
    if (obj) obj->setActive(false);
}

}  // namespace

HUDManager* HUDManager::instance(sb::World& world) { return latest(world).get(); }

void HUDManager::awake() {
    latest(world()) = this;
    // Said once here rather than at every notice that cannot show.
    auto missing = [&](bool set, const char* field, const char* what) {
        if (!set) sb::logError("HUDManager on '", object().path(), "': no ", field, "; ", what, " is not shown");
    };
    missing(bool(knockDownText), "knockDownText", "the knock-down notice");
    missing(bool(defeatedText), "defeatedText", "the defeat notice");
    missing(bool(hitText), "hitText", "the combo counter");
    missing(bool(coinsTextGame), "coinsTextGame", "the coin read-out");
}

void HUDManager::onEnable() {
    if (coinsTextGame) coinsTextGame->setText(std::to_string(sb::Preferences::get().getInt("Coins")));
    deactivate(knockDownText);
    deactivate(defeatedText);
    // Hiding the HUD stops the routines that would switch the notices off, so none
    // may be left on from before: the combo counter would otherwise stay for good.
    if (hitText) deactivate(&hitText->object());
    EnemyActions::OnKnockDown(world()).subscribe(this, &HUDManager::OnKnockDown);
    PlayerCombat::OnComboHit(world()).subscribe(this, &HUDManager::OnComboHit);
    PlayerCombat::OnPlayerDefeated(world()).subscribe(this, &HUDManager::OnPlayerDefeated);
}

void HUDManager::onDisable() {
    EnemyActions::OnKnockDown(world()).unsubscribe(this);
    PlayerCombat::OnComboHit(world()).unsubscribe(this);
    PlayerCombat::OnPlayerDefeated(world()).unsubscribe(this);
}

void HUDManager::EnableText(sb::SceneObject* obj) {
    if (!obj) return;  // reported at creation
    obj->setActive(true);
    // With a wait of 1.3 s, hits at 0 s and 1 s leave the second caption up for just 0.3 s, as the
    // first routine ends it.
    startRoutine(SwitchOffLater(obj));
}

sb::Routine HUDManager::SwitchOffLater(sb::ObjectRef obj) {
    co_await sb::seconds(wait);
    // The reference is checked again here because the object may have been destroyed during the
    // wait.
    deactivate(obj);
}

void HUDManager::OnKnockDown(sb::SceneObject*) { EnableText(knockDownText.get()); }

void HUDManager::OnComboHit(const std::string& caption) {
    if (!hitText) return;
    hitText->setText(caption);
    EnableText(&hitText->object());
}

void HUDManager::OnPlayerDefeated(sb::SceneObject*) { EnableText(defeatedText.get()); }
