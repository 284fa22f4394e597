#pragma once
// How hard the enemies fight, one row per difficulty, read from the content table at
// "Difficulty". Normal is the game as authored: its row must leave every value alone.
#include <memory>

#include "engine/core/asset.h"

enum class Difficulty { Easy = 0, Normal = 1, Hard = 2 };

const char* difficultyLabel(Difficulty d);

struct DifficultyLevel {
    float enemyHealth = 1;     // times each enemy's MaxHp, above 0
    float enemyDamage = 1;     // times the damage of each enemy attack, 0 or more
    int extraAttackers = 0;    // added to the wave's attacker slots (at least one stays)
    float attackInterval = 1;  // times each enemy's least pause between attacks, above 0

    template <class Visit> void fields(Visit& v) {
        v("enemyHealth", enemyHealth);
        v("enemyDamage", enemyDamage);
        v("extraAttackers", extraAttackers);
        v("attackInterval", attackInterval);
    }

    bool changesNothing() const {
        return enemyHealth == 1 && enemyDamage == 1 && extraAttackers == 0 && attackInterval == 1;
    }
    // A hit-point or damage count scaled and rounded; a value above 0 stays above 0.
    static int scaled(int value, float factor);
};

class DifficultyTable : public sb::Asset {
public:
    DifficultyLevel Easy;
    DifficultyLevel Normal;
    DifficultyLevel Hard;

    template <class Visit> void fields(Visit& v) {
        v("Easy", Easy);
        v("Normal", Normal);
        v("Hard", Hard);
    }

    const DifficultyLevel& row(Difficulty d) const;

    // The table at "Difficulty"; null when it is missing (then every level is Normal).
    static std::shared_ptr<DifficultyTable> Load();
};
