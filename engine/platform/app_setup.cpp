/*
 * Installs a world's services in the order they need each other: the output kind is chosen before
 * the audio system is made with it, and the audio system and simulated ads exist before what is
 * built on them.
 */
#include "engine/platform/app_setup.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/listener_control.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/online/ad_placeholder.h"
#include "engine/online/remote_config.h"
#include "engine/online/simulated_ads.h"
#include "engine/platform/ui_bridge.h"

namespace sb {

void setUpWorld(World& world, const AppSetup& setup) {
    // The device falls back to the null output, with one log line, when there is none.
    setDefaultAudioOutput(setup.soundDevice ? AudioOutputKind::Device : AudioOutputKind::Null);
    AudioSystem& audio = AudioSystem::install(world, defaultAudioOutput());
    Input::of(world);
    RemoteConfig::of(world).start();
    SimulatedAds& ads = SimulatedAds::install(world);
    auto& listener = world.setService(std::make_unique<AudioSystemListenerControl>(audio));
    // The networks get a plain pointer; the world holds the control as a service, and it must stay
    // as long as they use it.
    if (AdNetworks* networks = world.service<AdNetworks>()) networks->listener = &listener;
    useDefaultUiFont();
    installUiBridge(world);
    installAdPlaceholder(world, ads);
}

}  // namespace sb
