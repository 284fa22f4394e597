#pragma once
// A dark rim and drop shadow under a text or image, so HUD labels read over any part
// of the street behind them. The copies are drawn first, the graphic on top.
#include "engine/core/math.h"
#include "engine/ui/graphic.h"

class UIOutline : public sb::ui::MeshEffect {
public:
    sb::Color effectColor{0.04f, 0.05f, 0.09f, 0.85f};  // times each vertex's own opacity
    float effectDistance = 2;                           // interface units of the rim; 0: none
    sb::Vec2 shadowOffset{0, -3};                       // interface units of the drop shadow; zero: none

    template <class Visit> void fields(Visit& v) {
        v("effectColor", effectColor);
        v("effectDistance", effectDistance);
        v("shadowOffset", shadowOffset);
    }

    void modifyMesh(sb::ui::UiMesh& mesh) override;
};
