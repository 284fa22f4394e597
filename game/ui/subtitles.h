#pragma once
// Subtitles of the voice lines: while the player has them on, a voice line that starts
// shows its words in a box at the bottom of the screen for as long as it plays, and at
// least long enough to read. A later line replaces an earlier one.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/ui/subtitle_table.h"

class Subtitles : public sb::Component {
public:
    sb::ObjectRef box;                 // shown while a line is up
    sb::Ref<sb::ui::Text> lineText;
    float minSeconds = 1.5f;           // s of game time a line stays up at least

    template <class Visit> void fields(Visit& v) {
        v("box", box);
        v("lineText", lineText);
        v("minSeconds", minSeconds);
    }

    void start() override;
    void onEnable() override;
    void onDisable() override;

    // Handler of AudioPlayer::onPlayed.
    void SoundPlayed(std::string sound, float seconds);
    void Hide();

private:
    std::shared_ptr<SubtitleTable> table_;
};
