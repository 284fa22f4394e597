#pragma once
// Brings a scene up: the game-wide speed and frame rate, whichever of the four service
// objects the scene lacks (sound player, input manager, interface, game camera), the
// level music a second later and the first screen.
#include <string>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/frame/game_settings.h"

class LevelInit : public sb::Component {
public:
    std::string LevelMusic = "Music";  // music entry of the sound player's table
    std::string showMenuAtStart;       // screen shown at start; empty shows none
    bool playMusic = true;
    bool createInputManager = false;   // each service only when the scene has none
    bool createUI = false;
    bool createAudioPlayer = false;
    bool createGameCamera = false;
    sb::ObjectRef audioplayer;             // the sound player made here, if any
    sb::AssetRef<GameSettings> settings;   // loaded at start

    template <class Visit> void fields(Visit& v) {
        v("LevelMusic", LevelMusic);
        v("showMenuAtStart", showMenuAtStart);
        v("playMusic", playMusic);
        v("createInputManager", createInputManager);
        v("createUI", createUI);
        v("createAudioPlayer", createAudioPlayer);
        v("createGameCamera", createGameCamera);
        v("audioplayer", audioplayer);
        v("settings", settings);
    }

    void start() override;

    // Only on the sound player made at start: one the scene brought plays its own music.
    void PlayMusic();
    void ShowMenuAtStart();
};
