/*
 * Fills the game scene when it starts: the manager makes itself the world's current one, takes the
 * clock speed from the settings if they load, then builds the level chosen by id and a random
 * environment. A missing template or colour is logged and that piece is left out, while the rest
 * is still built.
 */
#include "game/bootstrap/game_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "game/frame/game_settings.h"
#include "game/frame/global_game_settings.h"

[[maybe_unused]] static const auto gameManagerType = sb::registerComponent<GameManager>("GameManager");

namespace {
struct LatestGameManager { sb::Ref<GameManager> ref; };
}  // namespace

// The reference lives in a service of the world, made empty on first use, so each world has its
// own and a caller may ask before any manager has started.
sb::Ref<GameManager>& GameManager::instance(sb::World& world) {
    if (auto* s = world.service<LatestGameManager>()) return s->ref;
    return world.setService(std::make_unique<LatestGameManager>()).ref;
}

void GameManager::start() {
    instance(world()) = this;
    if (auto settings = GameSettings::Load()) time().timeScale = settings->timeScale;
    buildLevel(GlobalGameSettings::of(world()).currentLevelId);
    buildEnvironment();
}

void GameManager::buildLevel(int id) {
    const int count = int(levels.size());
    // The range is tested before the list is indexed: with 5 levels, ids 0 to 4 pass and 5 is
    // logged.
    if (id < 0 || id >= count || !levels[size_t(id)]) {
        sb::logError("GameManager: no level template for level id ", id, " (", count, " levels)");
        return;
    }
    if (sb::SceneObject* level = sb::instantiate(world(), *levels[size_t(id)].get())) level->setActive(true);
}

void GameManager::buildEnvironment() {
    if (environments.empty()) {
        sb::logError("GameManager: no environments to choose from");
        return;
    }
    // The same index picks the scenery and its ambient colours, so the lists must keep one order.
    const int r = sb::Random::range(0, int(environments.size()));
    if (const auto& env = environments[size_t(r)])
        sb::instantiate(world(), *env.get());
    else
        sb::logError("GameManager: environment ", r, " has no template");

    // The colour lists can be shorter than `environments`: with 4 environments and 3 sky colours,
    // index 3 still gets its scenery but leaves the ambient light as it was.
    const size_t i = size_t(r);
    if (i >= environmentLightsSky.size() || i >= environmentLightsEquator.size() ||
        i >= environmentLightsGround.size()) {
        sb::logError("GameManager: no ambient colours for environment ", r);
        return;
    }
    sb::Renderer::of(world()).setAmbient(environmentLightsSky[i], environmentLightsEquator[i],
                                         environmentLightsGround[i]);
}
