#pragma once
// A vehicle that trails a moving target by a hair and faces it, so it drives along
// whatever path the target is moved on and always points where it is going.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class VehiclesControl : public sb::Component {
public:
    static constexpr float kTrail = 0.05f;  // world units behind the target

    sb::ObjectRef target;

    template <class Visit> void fields(Visit& v) { v("target", target); }

    void update() override;
};
