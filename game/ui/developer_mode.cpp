/*
 * Builds one object that carries the screenshot component, marks it to survive scene loads, then
 * logs the key.
 */
#include "game/ui/developer_mode.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ui/screenshot_taker.h"

void startDeveloperMode(sb::World& world) {
    sb::SceneObject* tools = world.create("DeveloperTools");
    tools->setKeepOnSceneLoad(true);
    tools->add<ScreenShotTaker>();
    sb::log("sidebrawl: developer mode: the A key saves a screenshot");
}
