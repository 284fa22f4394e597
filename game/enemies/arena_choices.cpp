/*
 * Keeps the command line's arena choices as a service of the world, so they are there when the
 * arena starts. takeArenaChoices checks the enemy name before it stores anything.
 */
#include "game/enemies/arena_choices.h"


#include "engine/core/asset_loaders.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/core/template_names.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace {

constexpr const char* kEnemyFolder = "Characters/Enemies";

}  // namespace

ArenaChoices& ArenaChoices::of(sb::World& world) {
    if (auto* s = world.service<ArenaChoices>()) return *s;
    return world.setService(std::make_unique<ArenaChoices>());
}

// Does not create the service, so null tells the arena that no choices were made.
ArenaChoices* ArenaChoices::find(sb::World& world) { return world.service<ArenaChoices>(); }

// An enemy or count that is not given leaves the stored one alone, while benchmark is overwritten
// on each call.
bool takeArenaChoices(sb::World& world, const std::string& enemyName, std::optional<int> count, bool benchmark,
                      std::string& error) {
    sb::TemplateRef enemy;
    if (!enemyName.empty()) {
        std::string path = std::string(kEnemyFolder) + "/" + enemyName;
        enemy = sb::Resources::load<sb::ObjectTemplate>(path);
        // The name is appended to the folder, so "Grunt" is looked up as
        // "Characters/Enemies/Grunt". Failing here, before the service is touched, keeps the
        // promise that nothing is set.
        if (!enemy) {
            error = "--arena-enemy " + enemyName + ": no enemy of that name (" + path +
                    " is no object template); enemies: " + sb::templateNamesIn(kEnemyFolder);
            return false;
        }
    }
    ArenaChoices& choices = ArenaChoices::of(world);
    if (enemy) choices.enemy = enemy;
    if (count) {
        choices.count = count;
        // A crowd needs more pairs than a level: pools made for it keep its steps off the heap.
        sb::Physics::create(world, sb::PhysicsPools::forBodies(*count));
    }
    choices.benchmark = benchmark;
    return true;
}
