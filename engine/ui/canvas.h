#pragma once
// The root of an interface tree. An overlay canvas maps a reference resolution onto
// the window: with the default Expand match the reference area always fits whole and
// the longer side of a wider (21:9) or taller window gets extra room.
#include <span>

#include "engine/core/component_registry.h"
#include "engine/core/math.h"

namespace sb::ui {

class UiCamera;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
inline std::span<const EnumEntry> enumNames(RenderMode*) {
    static constexpr EnumEntry e[] = {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 1}};
    return e;
}
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
inline std::span<const EnumEntry> enumNames(ScaleMode*) {
    static constexpr EnumEntry e[] = {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}};
    return e;
}
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
inline std::span<const EnumEntry> enumNames(ScreenMatchMode*) {
    static constexpr EnumEntry e[] = {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}};
    return e;
}

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280.0f, 720.0f};    // interface units
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;                 // 0 follows the width, 1 the height (MatchWidthOrHeight)
    float scaleFactor = 1;                        // pixels per unit (ConstantPixelSize)
    int sortingOrder = 0;                         // higher draws above and takes pointers first

    template <class Visit> void fields(Visit& v) {
        v("renderMode", renderMode);
        v("scaleMode", scaleMode);
        v("referenceResolution", referenceResolution);
        v("screenMatchMode", screenMatchMode);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("scaleFactor", scaleFactor);
        v("sortingOrder", sortingOrder);
    }

    void onEnable() override;
    void onDisable() override;

    // Screen pixels per interface unit (overlay).
    float scale() const;
    // The canvas size in interface units (overlay: the screen divided by scale()).
    Vec2 size() const;
    bool isRootCanvas() const;

    // The camera that turns screen points into rays for a world-space canvas.
    const UiCamera* eventCamera() const { return renderMode == RenderMode::WorldSpace ? camera_ : nullptr; }
    void setEventCamera(const UiCamera* camera) { camera_ = camera; }

private:
    const UiCamera* camera_ = nullptr;
};

}  // namespace sb::ui
