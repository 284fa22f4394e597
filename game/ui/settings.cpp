#include "game/ui/settings.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "game/audio/audio_player.h"
#include "game/audio/global_audio_player.h"

[[maybe_unused]] static const auto settingsType = sb::registerComponent<Settings>("Settings")
                                                      .answers("Left", &Settings::Left)
                                                      .answers("Right", &Settings::Right)
                                                      .answers("SetLowQuality", &Settings::SetLowQuality)
                                                      .answers("SetMediumQuality", &Settings::SetMediumQuality)
                                                      .answers("SetHighQuality", &Settings::SetHighQuality)
                                                      .answers("SetSound", &Settings::SetSound)
                                                      .answers("Back", &Settings::Back);

namespace {

constexpr const char* kQualityKey = "QualityLevel";
constexpr int kLow = 1, kMedium = 2, kHigh = 3;
// The stored level is one above the renderer's preset index.
constexpr const char* kQualityLabels[] = {"Low", "Medium", "High"};
// What the switch turns sound back on to.
constexpr float kMusicOn = 0.7f, kSfxOn = 1.0f;

}  // namespace

int Settings::storedQuality() {
    sb::Preferences& prefs = sb::Preferences::get();
    const int stored = prefs.getInt(kQualityKey, kMedium);
    const int level = std::clamp(stored, kLow, kHigh);
    if (level != stored) {
        sb::logError("Settings: stored \"", kQualityKey, "\" ", stored, " is not ", kLow, " to ", kHigh, "; using ", level,
                     " (", kQualityLabels[level - 1], ")");
        prefs.setInt(kQualityKey, level);
    }
    return level;
}

void Settings::start() {
    settings = GameSettings::Load();
    if (!settings)
        sb::logError("Settings on '", object().path(), "': no settings asset at \"GameSettings\"; the sound switch does nothing");
    setQuality(storedQuality());
    showSoundIcon();
}

void Settings::setQuality(int level) {
    sb::Preferences::get().setInt(kQualityKey, level);
    sb::Renderer::of(world()).setQuality(level - 1);
    if (qualityLevelText) qualityLevelText->setText(kQualityLabels[level - 1]);
}

void Settings::Left() {
    sb::log("left");
    const int q = storedQuality();
    setQuality(q == kLow ? kHigh : q - 1);
}

void Settings::Right() {
    sb::log("right");
    const int q = storedQuality();
    setQuality(q == kHigh ? kLow : q + 1);
}

void Settings::SetLowQuality() { setQuality(kLow); }
void Settings::SetMediumQuality() { setQuality(kMedium); }
void Settings::SetHighQuality() { setQuality(kHigh); }

void Settings::SetSound() {
    if (!settings) {
        sb::logError("Settings on '", object().path(), "': no settings asset; the sound stays as it is");
        return;
    }
    // Any effect volume counts as on, so one press always silences: a factor below 1 in
    // the asset (0.9 as shipped) must not turn into a quiet 0.1.
    const bool turnOn = settings->SFXVolume == 0;
    settings->SFXVolume = turnOn ? kSfxOn : 0;
    settings->MusicVolume = turnOn ? kMusicOn : 0;
    sb::AudioSystem::of(world()).setVolume(turnOn ? 1 : 0);
    // The scene's sound player read the factors when it was made (it may have started
    // silent): it takes the new ones, so sound switched on in the pause menu is heard.
    if (AudioPlayer* player = GlobalAudioPlayer::of(world()).audioPlayer.get())
        player->setVolumeFactors(settings->MusicVolume, settings->SFXVolume);
    showSoundIcon();
}

void Settings::Back() { object().setActive(false); }

void Settings::showSoundIcon() {
    if (!soundImage || !settings) return;
    soundImage->setSprite(settings->SFXVolume != 0 ? soundOnSprite.shared() : soundOffSprite.shared());
}
