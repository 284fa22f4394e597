#include "game/audio/sound_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"

[[maybe_unused]] static const auto soundManagerType = sb::registerComponent<SoundManager>("SoundManager");

void SoundManager::awake() {
    if (instance && instance.get() != this) {
        world().destroy(&object());
        return;
    }
    instance = this;
    object().setKeepOnSceneLoad(true);
}
