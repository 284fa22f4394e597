/*
 * Forwards sound requests to the AudioPlayer that registered last in this world. The reference is
 * resolved again on each call, so callers need not know when a player comes or goes.
 */
#include "game/audio/global_audio_player.h"

#include "engine/core/world.h"
#include "game/audio/audio_player.h"

GlobalAudioPlayer& GlobalAudioPlayer::of(sb::World& world) {
    if (auto* s = world.service<GlobalAudioPlayer>()) return *s;
    return world.setService(std::make_unique<GlobalAudioPlayer>());
}

void GlobalAudioPlayer::PlaySFX(const std::string& sfxName) const {
    // The empty name is dropped here because the player would search its table and log it as not
    // found.
    if (AudioPlayer* p = audioPlayer.get(); p && !sfxName.empty()) p->playSFX(sfxName);
}

void GlobalAudioPlayer::PlaySFXAtPosition(const std::string& sfxName, sb::Vec3 position) const {
    if (AudioPlayer* p = audioPlayer.get(); p && !sfxName.empty()) p->playSFXAtPosition(sfxName, position);
}

void GlobalAudioPlayer::PlaySFXAtPosition(const std::string& sfxName, sb::Vec3 position, sb::SceneObject* parent) const {
    if (AudioPlayer* p = audioPlayer.get(); p && !sfxName.empty()) p->playSFXAtPosition(sfxName, position, parent);
}

void GlobalAudioPlayer::PlayMusic(const std::string& musicName) const {
    if (AudioPlayer* p = audioPlayer.get()) p->playMusic(musicName);
}
