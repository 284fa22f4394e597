#pragma once
// A JSON picture of a running world for black-box tests: the active scene, every
// object with its components and fields, the preference values and the time scale.
// The format is described in the README ("State dump").
#include <string>

namespace sb {

class World;

std::string dumpState(World& world);
// Writes the dump to `file`; false, with an error line, when it cannot.
bool writeStateDump(World& world, const std::string& file);

}  // namespace sb
