#pragma once
// Joins a fresh world's subsystems before its first scene loads: the sound device
// (windowed runs only), remote config, the simulated ad networks with the audio
// listener they mute, the interface's painting, font and pointer feed, and the advert
// placeholder.
namespace sb {

class World;

struct AppSetup {
    bool soundDevice = false;  // else the null output: headless runs and tests
};

void setUpWorld(World& world, const AppSetup& setup);

}  // namespace sb
