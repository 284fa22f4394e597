#include "game/ui/scene_switch_vo.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

[[maybe_unused]] static const auto sceneSwitchType =
    sb::registerComponent<SceneSwitch_Vo>("SceneSwitch_Vo").answers("SwitchScene", &SceneSwitch_Vo::SwitchScene);

void SceneSwitch_Vo::start() { invoke("SwitchScene", float(delay)); }

void SceneSwitch_Vo::SwitchScene() { sb::SceneManager::of(world()).loadScene(1); }
