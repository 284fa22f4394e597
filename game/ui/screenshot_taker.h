#pragma once
// A developer's tool, placed only with --dev: the "A" key saves the screen at twice the
// window's resolution as <n>.png in the data folder, numbered on across runs.
#include "engine/core/component.h"

class ScreenShotTaker : public sb::Component {
public:
    int ssNo = 0;  // the number of the next screenshot; kept in the preference "ssNo"

    template <class Visit> void fields(Visit& v) { v("ssNo", ssNo); }

    void start() override;
    void update() override;

    void TakeScreenshot();
};
