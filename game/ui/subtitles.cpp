#include "game/ui/subtitles.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/audio/audio_player.h"
#include "game/frame/player_options.h"

[[maybe_unused]] static const auto subtitlesType =
    sb::registerComponent<Subtitles>("Subtitles").answers("Hide", &Subtitles::Hide);

void Subtitles::start() {
    table_ = SubtitleTable::Load();
    if (!table_) sb::logError("Subtitles on '", object().path(), "': no table at \"Subtitles\"; no line is ever shown");
    Hide();
}

void Subtitles::onEnable() { AudioPlayer::onPlayed(world()).subscribe(this, &Subtitles::SoundPlayed); }

void Subtitles::onDisable() {
    AudioPlayer::onPlayed(world()).unsubscribe(this);
    Hide();
}

void Subtitles::SoundPlayed(std::string sound, float seconds) {
    if (!table_ || !PlayerOptions::of(world()).subtitles) return;
    const SubtitleLine* line = table_->find(sound);
    if (!line) return;
    if (lineText) lineText->setText(line->text);
    if (box) box->setActive(true);
    cancelInvokes();
    invoke("Hide", std::max(seconds, minSeconds));
}

void Subtitles::Hide() {
    if (box) box->setActive(false);
}
