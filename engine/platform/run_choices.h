#pragma once
// What the command line may choose for a run as the game's menus would (the current
// level, the character), and what the developer arena is to hold. The game says how it
// takes them; the app hands them over before the first scene loads.
#include <functional>
#include <optional>
#include <string>

namespace sb {

class World;

struct RunChoices {
    std::optional<int> level;  // a level id
    std::string player;        // a character's name
    std::string arenaEnemy;    // an enemy's name
    std::optional<int> arenaEnemies;
    bool benchmark = false;    // a timed run of the arena
    bool dev = false;          // developer mode: the developer's tools in every scene
    bool noAds = false;        // adverts off
    std::optional<std::string> autoplay;  // a bot plays the run: its mode
    int autoplayLevels = 1;    // and how many levels
};

// False with `error` naming the option and what is wrong with its value.
using RunChoicesHandler = std::function<bool(World&, const RunChoices&, std::string& error)>;

}  // namespace sb
