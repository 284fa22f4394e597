#pragma once
// Where the mix is heard from; belongs on the main camera and follows its object.
#include "engine/core/component.h"

namespace sb {

class AudioListener : public Component {
public:
    template <class Visit> void fields(Visit&) {}

    void onEnable() override;
    void onDisable() override;
};

}  // namespace sb
