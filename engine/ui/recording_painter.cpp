/*
 * Keeps draws in a list instead of rendering them, each with its object path, mesh copy, texture
 * and clip. beginObject() must precede an object's draws, because drawMesh() files them under the
 * last path set.
 */
#include "engine/ui/ui_painter.h"

#include "engine/core/scene_object.h"

namespace sb::ui {

void RecordingPainter::begin(Vec2 screenSize) {
    draws_.clear();
    clips_.clear();
    screen_ = screenSize;
}

void RecordingPainter::drawMesh(const UiMesh& mesh, const std::shared_ptr<Asset>& texture) {
    Draw d{current_, mesh, texture, Rect(0, 0, screen_.x, screen_.y), !clips_.empty()};
    // Without a clip the whole screen stands in; otherwise the last entry applies.
    if (!clips_.empty()) d.clip = clips_.back();
    draws_.push_back(std::move(d));
}

void RecordingPainter::beginObject(const SceneObject& object) { current_ = object.path(); }

const RecordingPainter::Draw* RecordingPainter::find(std::string_view objectPath) const {
    // Searches backwards, so an object's latest draw wins.
    for (auto it = draws_.rbegin(); it != draws_.rend(); ++it)
        if (it->object == objectPath) return &*it;
    return nullptr;
}

std::vector<std::string> RecordingPainter::order() const {
    std::vector<std::string> out;
    for (const auto& d : draws_) out.push_back(d.object);
    return out;
}

}  // namespace sb::ui
