#pragma once
// --level and --player: the current level and the chosen character for the run, set as
// the level and character selection would set them, before the first scene.
#include <optional>
#include <string>

namespace sb {
class World;
}

// `player` is a character's name (the template Characters/<player>); empty keeps the
// spawn point's default. False with `error` naming the option when the game has no
// such level or character; nothing is set then.
bool takeRunChoices(sb::World& world, std::optional<int> level, const std::string& player, std::string& error);
