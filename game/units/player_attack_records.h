#pragma once
// The attack records of a player's combat that cannot work: a combo entry without the
// trigger that plays it, and an attack in use whose hit box has no size. One line per
// record, naming it by its field path ("PunchCombo/1/animTrigger: ..."). An empty
// trigger on a running, ground or jump record is no problem: it switches that attack off.
#include <string>
#include <vector>

class PlayerCombat;

std::vector<std::string> attackRecordProblems(const PlayerCombat& combat);
