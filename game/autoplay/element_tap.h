#pragma once
// A press and release on an interface element's centre by one pointer, in one frame:
// the mouse's click (pointer 0) or a finger's tap.
#include <string>

namespace sb { class Input; class World; }

// False, delivering nothing, when the element is not shown.
bool tapElement(sb::World& world, sb::Input& input, const std::string& path, int pointer);
