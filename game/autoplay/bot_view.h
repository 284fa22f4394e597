#pragma once
// What the bot sees of a frame, as a player sees the screen: where the fighter, the
// enemies, the pickups, the crates and the pits are, what each fighter is doing, the
// fighter's health and weapon, and which end screen is up. It is read from the scene
// and never written back.
#include <vector>

#include "engine/core/math.h"
#include "game/units/unit_state.h"

namespace sb { class World; class SceneObject; }

struct SeenEnemy {
    const sb::SceneObject* who = nullptr;
    sb::Vec3 position;
    UNITSTATE state = UNITSTATE::IDLE;
    int facing = 0;  // sign along world x
    float health = 1;  // share of full health
};

struct SeenPit {
    float x = 0, halfWidth = 0;  // along world x
};

// The buttons the bot presses between levels.
inline constexpr const char* kNextLevel = "UI/LevelComplete/Panel/Column/Next";
inline constexpr const char* kHome = "UI/LevelComplete/Panel/Column/Home";
inline constexpr const char* kTryAgain = "UI/GameOver/Panel/Column/Restart";
inline constexpr const char* kPlay = "MainMenu/Panel/Column/Play";
inline constexpr const char* kFirstLevelTile = "LevelSelection/Panel/Grid/Level1";

struct BotView {
    bool hasPlayer = false;
    bool playerDead = false;
    sb::Vec3 player;
    UNITSTATE playerState = UNITSTATE::IDLE;
    int facing = 0;              // sign along world x; 0 before the first turn
    float health = 1;            // share of full health
    bool armed = false;          // a weapon in hand
    std::vector<SeenEnemy> enemies;   // alive and in the fight
    std::vector<sb::Vec3> healthKits;
    std::vector<sb::Vec3> weapons;    // lying on the ground
    std::vector<sb::Vec3> breakables;
    std::vector<SeenPit> pits;
    bool levelComplete = false;  // the end screens
    bool nextOffered = false;    // the level-complete screen's Next Level
    bool gameOver = false;
    bool mainMenu = false;       // the menus on the way back into a level
    bool levelSelection = false;
    bool paused = false;         // the game clock stands

    static BotView see(const sb::World& world);
};
