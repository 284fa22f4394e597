#pragma once
// What the command line chose for the brawl arena (--arena-enemy, --arena-enemies,
// --bench-brawl), taken before the first scene and read by the arena when it builds.
#include <optional>
#include <string>

#include "engine/core/asset.h"

namespace sb { class World; }

class ArenaChoices {
public:
    sb::TemplateRef enemy;     // none: the arena's own enemy template
    std::optional<int> count;  // none: the arena's own enemy count
    bool benchmark = false;    // a timed run: the target neither strikes back nor logs

    // The world's choices, made on first use; `find` answers null until then.
    static ArenaChoices& of(sb::World& world);
    static ArenaChoices* find(sb::World& world);
};

// `enemyName` names a template under Characters/Enemies/ (empty keeps the arena's).
// False with `error` naming the option when there is no such enemy; nothing is set then.
bool takeArenaChoices(sb::World& world, const std::string& enemyName, std::optional<int> count, bool benchmark,
                      std::string& error);
