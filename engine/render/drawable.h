#pragma once
// A component that draws into the scene (a mesh, particles). The common kind lets an
// object's every picture be found and hidden at once; switching one off hides it.
#include "engine/core/component.h"

namespace sb {

class Drawable : public Component {};

}  // namespace sb
