#pragma once
// A JSON picture of a running world for black-box tests: the active scene, every
// object with its components and fields, the clocks, the preference values, and what
// subsystems add of their own. The format is described in the README ("State dump").
#include <functional>
#include <string>
#include <typeindex>

#include "engine/core/fields.h"

namespace sb {

class Component;
class SceneObject;
class World;

std::string dumpState(World& world);
// Writes the dump to `file`; false, with an error line, when it cannot.
bool writeStateDump(World& world, const std::string& file);

// Subsystems above the core add their part from a static initialiser, writing values
// through a FieldVisitor as content fields are written. Register each key once.
// A top-level key of the dump; `write` visits the fields of its object.
void addStateDumpSection(std::string key, std::function<void(World&, FieldVisitor&)> write);
// Keys added to the entry of every object (a body's velocity); write none to add none.
void addStateDumpObjectValues(std::function<void(SceneObject&, FieldVisitor&)> write);
// The "state" of each component of a type: what it holds at run time beyond its fields.
void addStateDumpComponentState(std::type_index type, std::function<void(Component&, FieldVisitor&)> write);

}  // namespace sb
