/*
 * Loads the difficulty table, hands out the row of a chosen difficulty and scales whole counts by
 * a row's factors. The content check reads the same asset and logs values that are out of range
 * but corrects none of them. Both switches leave Normal to the line after them, which also answers
 * a value outside the enum.
 */
#include "game/frame/difficulty.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/required_content.h"

[[maybe_unused]] static const auto& difficultyTableType = sb::registerDataAsset<DifficultyTable>("DifficultyTable");

namespace {

const sb::RequiredResource<DifficultyTable> tableAsset{"Difficulty"};

void checkRow(const DifficultyLevel& r, const char* name) {
    auto problem = [&](const auto&... what) { sb::logError("Difficulty.json: /fields/", name, "/", what...); };
    // Written as "not above 0" and not as "0 or less", so that a NaN is reported too.
    if (!(r.enemyHealth > 0)) problem("enemyHealth: ", r.enemyHealth, " is not above 0");
    if (!(r.enemyDamage >= 0)) problem("enemyDamage: ", r.enemyDamage, " is below 0");
    if (!(r.attackInterval > 0)) problem("attackInterval: ", r.attackInterval, " is not above 0");
}

// The table is read when an enemy starts; a bad row is found by --check-content first.
[[maybe_unused]] const bool difficultyChecked = sb::addContentCheck([] {
    auto t = tableAsset.load();
    if (!t) return;
    checkRow(t->Easy, "Easy");
    checkRow(t->Normal, "Normal");
    checkRow(t->Hard, "Hard");
    if (!t->Normal.changesNothing())
        sb::logError("Difficulty.json: /fields/Normal: must leave the game as authored (factors 1, extraAttackers 0)");
});

}  // namespace

const char* difficultyLabel(Difficulty d) {
    switch (d) {
        case Difficulty::Easy: return "Easy";
        case Difficulty::Hard: return "Hard";
        case Difficulty::Normal: break;
    }
    return "Normal";
}

int DifficultyLevel::scaled(int value, float factor) {
    // lround takes halves away from zero: 5 at 0.5 is 2.5 and gives 3. 1 at 0.25 rounds to 0 and
    // is lifted to 1, while a factor of 0 still gives 0.
    const int v = int(std::lround(float(value) * factor));
    return value > 0 && v < 1 && factor > 0 ? 1 : v;
}

const DifficultyLevel& DifficultyTable::row(Difficulty d) const {
    switch (d) {
        case Difficulty::Easy: return Easy;
        case Difficulty::Hard: return Hard;
        case Difficulty::Normal: break;
    }
    return Normal;
}

std::shared_ptr<DifficultyTable> DifficultyTable::Load() { return tableAsset.load(); }
