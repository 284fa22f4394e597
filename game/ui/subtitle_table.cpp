#include "game/ui/subtitle_table.h"

#include "engine/core/required_content.h"

[[maybe_unused]] static const auto& subtitleTableType = sb::registerDataAsset<SubtitleTable>("SubtitleTable");

namespace {
const sb::RequiredResource<SubtitleTable> tableAsset{"Subtitles"};
}

const SubtitleLine* SubtitleTable::find(const std::string& sound) const {
    for (const SubtitleLine& l : lines)
        if (l.sound == sound) return &l;
    return nullptr;
}

std::shared_ptr<SubtitleTable> SubtitleTable::Load() { return tableAsset.load(); }
