#pragma once
// On a group of touch controls: grows the group from its pivot (a screen corner) until
// its smallest control is at least minMillimetres across on the display, so a thumb
// can hit it on a dense phone screen; never shrinks it below the size content gives.
// The display's density comes from the platform; unknown, defaultPixelsPerInch stands.
#include "engine/core/component.h"

class UITouchSize : public sb::Component {
public:
    float minMillimetres = 9;          // smallest control's shorter side on the glass, mm
    float defaultPixelsPerInch = 160;  // when the display does not say: a phone of the lowest common density
    float maxScale = 2;                // the most the group grows

    template <class Visit> void fields(Visit& v) {
        v("minMillimetres", minMillimetres);
        v("defaultPixelsPerInch", defaultPixelsPerInch);
        if (!(defaultPixelsPerInch > 0)) v.reject("defaultPixelsPerInch", "a number above 0");
        v("maxScale", maxScale);
        if (!(maxScale >= 1)) v.reject("maxScale", "a number of at least 1");
    }

    void onEnable() override { apply(); }
    void update() override { apply(); }

    // The scale the group needs now.
    float neededScale() const;

private:
    void apply();
};
