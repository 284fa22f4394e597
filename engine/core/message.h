/*
 * Holds one message argument as nothing, an object reference, a number or a text, with implicit
 * constructors letting callers pass plain values.
 */
#pragma once
// Arguments of named messages, delayed calls and animation events.
#include <string>
#include <variant>

#include "engine/core/ref.h"

namespace sb {

struct MessageArg {
    std::variant<std::monostate, ObjectRef, float, int, std::string> value;

    MessageArg() = default;
    MessageArg(ObjectRef o) : value(o) {}
    MessageArg(SceneObject* o);
    MessageArg(float f) : value(f) {}
    // Narrows to float, so a double literal works but loses precision.
    MessageArg(double f) : value(float(f)) {}
    MessageArg(int i) : value(i) {}
    MessageArg(std::string s) : value(std::move(s)) {}
    MessageArg(const char* s) : value(std::string(s)) {}

    // True only without a value; an empty text or a null reference still counts as one.
    bool empty() const { return value.index() == 0; }
    const char* kindName() const;
};

enum class Receiver { Optional, Required };

}  // namespace sb
