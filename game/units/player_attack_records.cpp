/*
 * Collects one line of text for each attack record that cannot work. Combos are walked entry by
 * entry in checkCombo, while the single attacks go through a table of names and pointers. An empty
 * result means none of these checks found a problem.
 */
#include "game/units/player_attack_records.h"

#include <sstream>

#include "engine/core/scene_object.h"

#include "game/units/player_combat.h"

namespace {

std::string sizeProblem(const std::string& record, const DamageObject& d) {
    std::ostringstream line;
    line << record << "/CollSize: the attack's hit box needs a size above 0, not " << d.CollSize
         << "; it can never hit";
    return line.str();
}

void checkCombo(const char* name, const std::vector<DamageObject>& combo, std::vector<std::string>& out) {
    for (size_t i = 0; i < combo.size(); ++i) {
        // Entries are numbered from 0, so the second punch is reported as "PunchCombo/1".
        const std::string record = std::string(name) + "/" + std::to_string(i);
        // At most one line per entry: a missing trigger is reported alone, and the size is looked
        // at only once a trigger is set.
        if (combo[i].animTrigger.empty())
            out.push_back(record + "/animTrigger: a combo entry needs the trigger that plays it; the chain stops there");
        else if (combo[i].CollSize <= 0)
            out.push_back(sizeProblem(record, combo[i]));
    }
}

}  // namespace

std::vector<std::string> attackRecordProblems(const PlayerCombat& combat) {
    std::vector<std::string> out;
    checkCombo("PunchCombo", combat.PunchCombo, out);
    checkCombo("KickCombo", combat.KickCombo, out);
    // Holds pointers into the given combat, so the records are not copied.
    const std::pair<const char*, const DamageObject*> single[] = {
        {"JumpKickData", &combat.JumpKickData},     {"GroundPunchData", &combat.GroundPunchData},
        {"GroundKickData", &combat.GroundKickData}, {"RunningPunch", &combat.RunningPunch},
        {"RunningKick", &combat.RunningKick}};
    for (const auto& [name, d] : single)
        if (!d->animTrigger.empty() && d->CollSize <= 0) out.push_back(sizeProblem(name, *d));
    return out;
}
