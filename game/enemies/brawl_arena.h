#pragma once
// The brawl arena: a long floor between two end walls, a scripted target in the middle
// and a crowd of enemies of one template around it, placed on alternating sides in
// lanes of depth; the enemy manager deals the attackers a moment after the crowd
// starts. The developer scene "Arena", `--bench-brawl` and the benchmark build it alike.
#include <memory>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"

class BrawlArena : public sb::Component {
public:
    sb::TemplateRef enemyTemplate;    // --arena-enemy replaces it
    int enemyCount = 12;              // --arena-enemies replaces it
    sb::TemplateRef targetTemplate;   // carries a BrawlTarget, tagged "Player"
    bool fighterTarget = false;       // the target is a player character, played by a BrawlFighter
    float floorLength = 200;          // units along x, centred on x = 0, top at y = 0
    float floorDepth = 6;             // units along z, centred on z = 0
    int floorTiles = 10;              // boxes the floor is made of
    float wallX = 100.5f;             // units: the walls' centres at x = ±wallX, 1 unit thick
    float wallHeight = 4;             // units
    bool depthBoundaries = true;      // unseen walls along the floor's front and back edges
    float firstOffset = 1.5f;         // units along x from the target to the nearest enemies
    float offsetStep = 0.35f;         // units along x between one pair of enemies and the next
    int lanes = 5;                    // rows of depth the enemies stand in
    float laneHalfDepth = 2.4f;       // units: the lanes run from z = -laneHalfDepth to +laneHalfDepth
    float dealDelay = 0.1f;           // s after the crowd is made until the attackers are dealt
    std::shared_ptr<sb::Material> floorMaterial;     // every other tile; none: plain white
    std::shared_ptr<sb::Material> floorMaterialAlt;  // the tiles between; none: floorMaterial
    std::shared_ptr<sb::Material> wallMaterial;
    sb::ObjectRef target;             // made at start

    template <class Visit> void fields(Visit& v) {
        v("enemyTemplate", enemyTemplate);
        v("enemyCount", enemyCount);
        v("targetTemplate", targetTemplate);
        v("fighterTarget", fighterTarget);
        v("floorLength", floorLength);
        v("floorDepth", floorDepth);
        v("floorTiles", floorTiles);
        v("wallX", wallX);
        v("wallHeight", wallHeight);
        v("depthBoundaries", depthBoundaries);
        v("firstOffset", firstOffset);
        v("offsetStep", offsetStep);
        v("lanes", lanes);
        v("laneHalfDepth", laneHalfDepth);
        v("dealDelay", dealDelay);
        v("floorMaterial", floorMaterial);
        v("floorMaterialAlt", floorMaterialAlt);
        v("wallMaterial", wallMaterial);
        v("target", target);
    }

    void start() override;
    void DealAttackers();

    // Where enemy i (from 0) stands: even ones on the +x side, odd ones on the -x side,
    // each pair one step further out, lanes taken in turn.
    sb::Vec3 enemyPosition(int i) const;

private:
    void buildFloorAndWalls();
    void buildTarget(bool benchmark);
    void buildEnemies(const sb::ObjectTemplate& enemy, int count);
};
