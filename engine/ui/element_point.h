#pragma once
// Where an input script points at an interface element: the window point of its
// rectangle's centre plus an offset in interface units (right and up positive), so
// scripts keep working when the window size or the layout changes.
#include <string>

#include "engine/core/math.h"

namespace sb {
class SceneObject;
}

namespace sb::ui {

// False with `why` when the object has no rectangle or is not on an overlay canvas.
// Lays the interface out first, so an element just shown is where it will be drawn.
bool elementScreenPoint(SceneObject& object, Vec2 offset, Vec2& point, std::string& why);

}  // namespace sb::ui
