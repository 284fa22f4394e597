/*
 * Wraps a scene object pointer in a reference argument and words the stored kind for readable
 * messages.
 */
#include "engine/core/message.h"

#include "engine/core/scene_object.h"

namespace sb {

MessageArg::MessageArg(SceneObject* o) : value(ObjectRef(o)) {}

const char* MessageArg::kindName() const {
    // The numbers follow the order of the variant's types, so both must change together.
    switch (value.index()) {
        case 0: return "nothing";
        case 1: return "a scene object";
        case 2: return "a number";
        case 3: return "a whole number";
        default: return "a text";
    }
}

}  // namespace sb
