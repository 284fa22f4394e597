#pragma once
// The frame around the selected menu button: a bright rim with a soft glow outside it,
// painted over its own rectangle (the button's, grown by the rim and a gap).
// UIButtonEvents makes one as a child of its button and shows it while selected.
#include "engine/ui/graphic.h"

class UISelectionFrame : public sb::ui::Graphic {
public:
    float thickness = 4;  // interface units of the rim
    float glow = 12;      // interface units of the glow outside the rim

    template <class Visit> void fields(Visit& v) {
        Graphic::fields(v);
        v("thickness", thickness);
        v("glow", glow);
    }

protected:
    void populateMesh(sb::ui::UiMesh& mesh, const sb::ui::Rect& rect) override;
};
