/*
 * Adds a listener to the world's audio system on enable, making that system if needed; disabling
 * removes it without creating a system just for that.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace sb {

[[maybe_unused]] static const auto audioListenerType = registerComponent<AudioListener>("AudioListener");

void AudioListener::onEnable() { AudioSystem::of(world()).addListener(*this); }

void AudioListener::onDisable() {
    if (auto* audio = world().service<AudioSystem>()) audio->removeListener(*this);
}

}  // namespace sb
