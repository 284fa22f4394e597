/*
 * Builds a test arena when the component starts: floor and walls, then the target, then a crowd of
 * enemies on both sides of it. Command line choices take precedence over the values set in
 * content. Enemy positions are measured from the target, so it has to be built first. After a
 * delay the enemy manager is told to hand out tactics.
 */
#include "game/enemies/brawl_arena.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/camera/camera_follow.h"
#include "game/enemies/arena_choices.h"
#include "game/enemies/brawl_fighter.h"
#include "game/enemies/brawl_target.h"
#include "game/enemies/enemy_manager.h"

// The name answered here must match the one start() passes to invoke, or the delayed call finds no
// method.
[[maybe_unused]] static const auto brawlArenaType =
    sb::registerComponent<BrawlArena>("BrawlArena").answers("DealAttackers", &BrawlArena::DealAttackers);

namespace {

// The size goes in as local scale, so it is in world units only while the parent is unscaled. An
// empty material is passed for boundaries, whose renderer is then turned off.
sb::SceneObject* makeBox(sb::World& world, sb::SceneObject* parent, const std::string& name, sb::Vec3 position,
                         sb::Vec3 size, const std::shared_ptr<sb::Material>& material) {
    sb::SceneObject* o = world.create(name, parent);
    o->setLayer("Environment");
    o->setPosition(position);
    o->setLocalScale(size);
    o->add<sb::BoxCollider>();
    auto* look = o->add<sb::MeshRenderer>();
    look->sharedMaterial = material;
    look->castShadows = false;
    return o;
}

}  // namespace

void BrawlArena::start() {
    const ArenaChoices* choices = ArenaChoices::find(world());
    sb::TemplateRef enemy = choices && choices->enemy ? choices->enemy : enemyTemplate;
    // Tests whether a count was given, not its value, so 0 from the command line means no enemies
    // rather than the arena's own count.
    int count = choices && choices->count ? *choices->count : enemyCount;
    buildFloorAndWalls();
    buildTarget(choices && choices->benchmark);
    // The game camera's ends are a level's; here they are the walls.
    if (auto* camera = world().findActive<CameraFollow>()) {
        // Each end lies 4 units inside its wall, with the left one on the +x side: wallX 20 gives
        // MinLeft 16 and MaxRight -16.
        camera->MinLeft = wallX - 4;
        camera->MaxRight = -wallX + 4;
    }
    if (count < 0) {
        sb::logError("BrawlArena on '", object().path(), "': enemyCount must not be negative, not ", count, "; no enemies");
        count = 0;
    }
    // Setting the count to 0 also guards the dereference below, which needs a template. An arena
    // meant to be empty gives no error for a missing one.
    if (!enemy && count > 0) {
        sb::logError("BrawlArena on '", object().path(), "': no enemyTemplate; no enemies");
        count = 0;
    }
    if (count > 0) buildEnemies(*enemy.get(), count);
    invoke("DealAttackers", dealDelay);
}

void BrawlArena::DealAttackers() { EnemyManager::of(world()).SetEnemyTactics(); }

// Enemies alternate between +x and -x, each pair one step further out, while z cycles through the
// lanes. With firstOffset 4, offsetStep 1.5, 3 lanes and laneHalfDepth 2, enemy 5 is odd and in
// pair 2, so x is -(4 + 2 * 1.5) = -7; its lane is 5 % 3 = 2, so z is -2 + 2 * 2 = 2.
sb::Vec3 BrawlArena::enemyPosition(int i) const {
    float side = i % 2 == 0 ? 1.0f : -1.0f;
    float x = side * (firstOffset + float(i / 2) * offsetStep);
    // A single lane runs through the middle; the test also keeps lanes - 1 from being a zero
    // divisor.
    float z = lanes > 1 ? -laneHalfDepth + float(i % lanes) * (2 * laneHalfDepth / float(lanes - 1)) : 0.0f;
    // Without a target the crowd gathers around the world origin. Only x and z are taken from it;
    // enemies stand at height 0.
    sb::Vec3 origin = target ? target->position() : sb::Vec3{};
    return {origin.x + x, 0, origin.z + z};
}

void BrawlArena::buildFloorAndWalls() {
    // At least one tile, which also avoids dividing by zero. A floorLength of 30 in 3 tiles gives
    // tiles of 10 centred at -10, 0 and 10; each is 1 high and centred at -0.5, so its top is at
    // height 0, where the enemies are placed.
    int tiles = floorTiles > 0 ? floorTiles : 1;
    float tile = floorLength / float(tiles);
    for (int k = 0; k < tiles; ++k) {
        const auto& material = k % 2 == 1 && floorMaterialAlt ? floorMaterialAlt : floorMaterial;
        makeBox(world(), &object(), "Floor " + std::to_string(k + 1),
                {-floorLength / 2 + (float(k) + 0.5f) * tile, -0.5f, 0}, {tile, 1, floorDepth}, material);
    }
    for (float side : {-1.0f, 1.0f})
        makeBox(world(), &object(), side < 0 ? "Wall -x" : "Wall +x", {side * wallX, wallHeight / 2, 0},
                {1, wallHeight, floorDepth}, wallMaterial);
    if (!depthBoundaries) return;
    // As a level's boundaries do: the enemies that keep their distance spread out in
    // depth, and only look for drops along x.
    for (float side : {-1.0f, 1.0f}) {
        // Half the 0.3 thickness is added to the offset, so the inner face meets the floor's edge:
        // a floorDepth of 6 puts the centre at 3.15 and the face at 3.
        sb::SceneObject* edge = makeBox(world(), &object(), side < 0 ? "Boundary -z" : "Boundary +z",
                                        {0, wallHeight / 2, side * (floorDepth / 2 + 0.15f)}, {floorLength, wallHeight, 0.3f}, {});
        // Only the look is turned off; the collider still holds the fighters in.
        edge->get<sb::MeshRenderer>()->setEnabled(false);
    }
}

void BrawlArena::buildTarget(bool benchmark) {
    if (!targetTemplate) {
        sb::logError("BrawlArena on '", object().path(), "': no targetTemplate; the enemies have nothing to fight");
        return;
    }
    sb::SceneObject* t = sb::instantiate(world(), *targetTemplate.get(), {0, 0, 0}, sb::Quat::identity());
    target = t;
    // A fighter target returns before the BrawlTarget part, so the benchmark settings do not reach
    // it.
    if (fighterTarget) {
        if (!t->get<BrawlFighter>()) t->add<BrawlFighter>();
        return;
    }
    auto* script = t->get<BrawlTarget>();
    if (!script) {
        sb::logError("BrawlArena on '", object().path(), "': the targetTemplate has no BrawlTarget; it stands still");
        return;
    }
    // A timed run compares with programs whose target never fights back.
    if (benchmark) {
        script->strikeInterval = 0;
        script->logHits = false;
    }
}

// Facing is chosen by the sign of x alone, which fits because buildTarget puts the target at x 0.
// If the target is ever placed elsewhere, compare with its x instead.
void BrawlArena::buildEnemies(const sb::ObjectTemplate& enemy, int count) {
    for (int i = 0; i < count; ++i) {
        sb::Vec3 at = enemyPosition(i);
        // Facing the target: the root looks along +z when the target is toward +x.
        sb::Quat facing = sb::Quat::lookRotation({0, 0, at.x > 0 ? -1.0f : 1.0f});
        sb::SceneObject* e = sb::instantiate(world(), enemy, at, facing);
        // Numbered from 1, so enemies made from one template can be told apart by name.
        e->setName(e->name() + " " + std::to_string(i + 1));
    }
}
