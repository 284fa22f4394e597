#pragma once
// On an advert offer (a button, a panel): with adverts switched off the object hides
// itself whenever it would show.
#include "engine/core/component.h"

class AdsOnly : public sb::Component {
public:
    template <class Visit> void fields(Visit&) {}

    void onEnable() override;
};
