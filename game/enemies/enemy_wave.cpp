/*
 * Strikes a destroyed enemy off its wave's list, which is what finally makes waveComplete true.
 */
#include "game/enemies/enemy_wave.h"

#include <algorithm>

#include "engine/core/scene_object.h"

bool EnemyWave::RemoveEnemyFromWave(const sb::SceneObject* g) {
    // Null would match an entry whose object is gone.
    if (!g) return false;
    auto it = std::find_if(EnemyList.begin(), EnemyList.end(), [g](const sb::ObjectRef& e) { return e.get() == g; });
    if (it == EnemyList.end()) return false;
    EnemyList.erase(it);
    return true;
}
