#pragma once
// A level's sequence of waves: every enemy stays off until its wave starts, each death
// pays coins, a cleared wave's area collider becomes the trigger that starts the next
// one, and after the last wave the level ends on the level-complete screen (or loads
// another scene).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/enemies/enemy_wave.h"

namespace sb { class SceneObject; }

class EnemyWaveSystem : public sb::Component {
public:
    int MaxAttackers = 3;                    // enemies attacking at once
    std::vector<EnemyWave> EnemyWaves;       // in play order
    int currentWave = 0;                     // index of the wave being fought
    bool activateSlowMotionOnLastHit = false;
    float effectDuration = 1.5f;             // s of real time the last hit is slowed
    bool loadNewLevel = false;               // load levelName instead of showing "LevelComplete"
    std::string levelName;                   // scene to load

    template <class Visit> void fields(Visit& v) {
        v("MaxAttackers", MaxAttackers);
        v("EnemyWaves", EnemyWaves);
        v("currentWave", currentWave);
        v("activateSlowMotionOnLastHit", activateSlowMotionOnLastHit);
        v("effectDuration", effectDuration);
        v("loadNewLevel", loadNewLevel);
        v("levelName", levelName);
    }

    // Coins earned per enemy death.
    static constexpr int kCoinsPerKill = 200;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;

    void StartNewWave();
    void UpdateAreaColliders();
    void DisableAllEnemies();
    bool allWavesCompleted() const;
    void SetEnemyTactics();
    void onUnitDestroy(sb::SceneObject* g);

private:
    sb::Routine LevelComplete();
};
