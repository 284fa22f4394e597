/*
 * Starts one positioned sound with this object as its parent, so removing the object also ends the
 * sound.
 */
#include "game/audio/play_sfx_on_start.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "game/audio/global_audio_player.h"

[[maybe_unused]] static const auto playSfxOnStartType = sb::registerComponent<PlaySFXOnStart>("PlaySFXOnStart");

void PlaySFXOnStart::start() { GlobalAudioPlayer::of(world()).PlaySFXAtPosition(sfx, object().position(), &object()); }
