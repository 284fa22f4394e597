#pragma once
// The words shown for each voice line, by sound name, read from the content table at
// "Subtitles". Sounds without a line (blows, music, menus) get no subtitle.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"

struct SubtitleLine {
    std::string sound;  // a sound name of the sound player's table
    std::string text;

    template <class Visit> void fields(Visit& v) {
        v("sound", sound);
        v("text", text);
    }
};

class SubtitleTable : public sb::Asset {
public:
    std::vector<SubtitleLine> lines;

    template <class Visit> void fields(Visit& v) { v("lines", lines); }

    // The line for a sound; null when it has none.
    const SubtitleLine* find(const std::string& sound) const;

    static std::shared_ptr<SubtitleTable> Load();
};
