#pragma once
// Keeps the first sound manager's object, with whatever sounds it carries, alive across
// scene loads until a level start removes it; later copies remove themselves.
#include "engine/core/component.h"

class SoundManager : public sb::Component {
public:
    // The world's first sound manager while it lives.
    static sb::Ref<SoundManager>& instance(sb::World& world);

    template <class Visit> void fields(Visit&) {}

    void awake() override;
};
