#pragma once
// Plays a sound at its object when the object first becomes active; the sound follows it.
#include <string>

#include "engine/core/component.h"

class PlaySFXOnStart : public sb::Component {
public:
    std::string sfx;  // sound name; empty plays nothing

    template <class Visit> void fields(Visit& v) { v("sfx", sfx); }

    void start() override;
};
