#pragma once
// Clips the drawing and the pointer hits of everything below its object to its rectangle.
#include "engine/core/component_registry.h"

namespace sb::ui {

class RectMask : public Component {
public:
    template <class Visit> void fields(Visit&) {}
};

}  // namespace sb::ui
