#include "game/audio/global_audio_player.h"

#include "game/audio/audio_player.h"

void GlobalAudioPlayer::PlaySFX(const std::string& sfxName) {
    if (AudioPlayer* p = audioPlayer.get(); p && !sfxName.empty()) p->playSFX(sfxName);
}

void GlobalAudioPlayer::PlaySFXAtPosition(const std::string& sfxName, sb::Vec3 position) {
    if (AudioPlayer* p = audioPlayer.get(); p && !sfxName.empty()) p->playSFXAtPosition(sfxName, position);
}

void GlobalAudioPlayer::PlaySFXAtPosition(const std::string& sfxName, sb::Vec3 position, sb::SceneObject* parent) {
    if (AudioPlayer* p = audioPlayer.get(); p && !sfxName.empty()) p->playSFXAtPosition(sfxName, position, parent);
}

void GlobalAudioPlayer::PlayMusic(const std::string& musicName) {
    if (AudioPlayer* p = audioPlayer.get()) p->playMusic(musicName);
}
