/*
 * Keeps a single SoundManager per world. The first to wake records itself in a world service; one
 * that wakes while it lives destroys its own whole object, and after it has gone the next to wake
 * takes its place.
 */
#include "game/audio/sound_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"

[[maybe_unused]] static const auto soundManagerType = sb::registerComponent<SoundManager>("SoundManager");

namespace {
struct KeptSoundManager { sb::Ref<SoundManager> ref; };
}  // namespace

sb::Ref<SoundManager>& SoundManager::instance(sb::World& world) {
    if (auto* s = world.service<KeptSoundManager>()) return s->ref;
    return world.setService(std::make_unique<KeptSoundManager>()).ref;
}

void SoundManager::awake() {
    sb::Ref<SoundManager>& kept = instance(world());
    if (kept && kept.get() != this) {
        world().destroy(&object());
        return;
    }
    kept = this;
    object().setKeepOnSceneLoad(true);
}
