// What --check-content asks of every object template whose root carries a PlayerCombat:
// the components the player's code relies on, playable attack records, and a state
// machine on the model that answers every trigger and parameter the code sets, the
// pickup's and those of every weapon lying in the content (any player may take any
// weapon), and a projectile template behind every throw of its clips. Each problem is
// one line naming the file. Templates without a PlayerCombat
// are not players.
#include <set>
#include <variant>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/required_content.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "game/units/health_system.h"
#include "game/units/player_attack_records.h"
#include "game/units/player_combat.h"
#include "game/units/player_movement.h"
#include "game/units/unit_state.h"
#include "game/units/projectile.h"
#include "game/units/unit_template_check.h"
#include "game/units/weapon_pickup.h"

namespace {

const char* const kTriggers[] = {"Pickup", "Hit1", "Hit2", "KnockDown_Up", "KnockDown_Down", "KnockDown_End", "StandUp"};
const std::vector<RequiredParameter> kParameters = {{"Defend", sb::ParameterKind::Bool},
                                                   {"Run", sb::ParameterKind::Bool},
                                                   {"Death", sb::ParameterKind::Bool},
                                                   {"JumpKickActive", sb::ParameterKind::Bool},
                                                   {"isGrounded", sb::ParameterKind::Bool}};

std::set<std::string> triggersFired(const PlayerCombat& pc, const std::set<std::string>& weaponTriggers) {
    std::set<std::string> out(std::begin(kTriggers), std::end(kTriggers));
    out.insert(weaponTriggers.begin(), weaponTriggers.end());
    for (const auto* combo : {&pc.PunchCombo, &pc.KickCombo})
        for (const DamageObject& d : *combo) out.insert(d.animTrigger);
    for (const DamageObject* d :
         {&pc.JumpKickData, &pc.GroundPunchData, &pc.GroundKickData, &pc.RunningPunch, &pc.RunningKick})
        out.insert(d->animTrigger);
    // An empty trigger is a switched-off record, or a combo entry reported on its own.
    out.erase("");
    return out;
}

// A throw naming nothing that flies would spawn nothing usable at play time.
void checkThrows(const std::string& file, const sb::AnimatorController& c) {
    for (const auto& clip : c.clips) {
        if (!clip) continue;
        for (const sb::AnimationEvent& e : clip->events) {
            const auto* name = std::get_if<std::string>(&e.arg.value);
            if (e.function != "SpawnProjectile" || !name) continue;
            auto t = sb::Resources::load<sb::ObjectTemplate>(*name);
            if (!t || !componentOf<Projectile>(t->root()))
                sb::logError(file, ": /root: the player's clip '", clip->name, "' throws '", *name,
                             "', which is no object template with a Projectile");
        }
    }
}

void checkStateMachine(const std::string& file, const sb::ProtoNode& root, const PlayerCombat& pc,
                       const std::set<std::string>& weaponTriggers) {
    if (const sb::AnimatorController* c = modelStateMachine(file, root, "the player", "the player's")) {
        checkStateMachineAnswers(file, *c, "the player's", triggersFired(pc, weaponTriggers), kParameters);
        checkThrows(file, *c);
    }
}

void checkPlayer(const std::string& file, const sb::ProtoNode& root, const PlayerCombat& pc,
                 const std::set<std::string>& weaponTriggers) {
    if (!componentOf<UnitState>(root)) sb::logError(file, ": /root: the player needs a UnitState beside its PlayerCombat");
    if (!componentOf<HealthSystem>(root))
        sb::logError(file, ": /root: the player needs a HealthSystem beside its PlayerCombat");
    if (!componentOf<PlayerMovement>(root))
        sb::logError(file, ": /root: the player needs a PlayerMovement beside its PlayerCombat");
    if (!componentOf<sb::PhysicsBody>(root))
        sb::logError(file, ": /root: the player needs a PhysicsBody beside its PlayerCombat");
    if (!componentOf<sb::CapsuleCollider>(root))
        sb::logError(file, ": /root: the player needs a CapsuleCollider beside its PlayerCombat");
    for (const std::string& problem : attackRecordProblems(pc)) sb::logError(file, ": /root: ", problem);
    checkStateMachine(file, root, pc, weaponTriggers);
}

[[maybe_unused]] const bool playerTemplatesChecked = sb::addContentCheck([] {
    std::set<std::string> weaponTriggers;
    forEachObjectTemplate([&](const std::string&, const sb::ProtoNode& root) {
        if (const WeaponPickup* w = componentOf<WeaponPickup>(root))
            if (!w->weapon.damageObject.animTrigger.empty()) weaponTriggers.insert(w->weapon.damageObject.animTrigger);
    });
    forEachObjectTemplate([&](const std::string& file, const sb::ProtoNode& root) {
        if (const PlayerCombat* pc = componentOf<PlayerCombat>(root)) checkPlayer(file, root, *pc, weaponTriggers);
    });
});

}  // namespace
