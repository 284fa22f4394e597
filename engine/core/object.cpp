/*
 * Gives each object a slot index and generation in one process-wide table, through which handles
 * are resolved. Destruction clears the slot and queues its index for reuse. The table has no lock,
 * so concurrent creation, destruction and lookup need outside ordering.
 */
#include "engine/core/object.h"

#include <vector>

namespace sb {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Index 0 is never handed out, so a default handle reads as none.
struct HandleTable {
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> free;
};

HandleTable& table() {
    static HandleTable t;
    return t;
}
}  // namespace

Object::Object() {
    auto& t = table();
    if (!t.free.empty()) {
        index_ = t.free.back();
        t.free.pop_back();
    } else {
        index_ = uint32_t(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index_].object = this;
    generation_ = t.slots[index_].generation;
}

Object::~Object() {
    auto& t = table();
    Slot& s = t.slots[index_];
    s.object = nullptr;
    // Retires old handles before reuse: handle (1, 1) no longer matches once slot 1 reaches
    // generation 2.
    ++s.generation;
    t.free.push_back(index_);
}

Object* Object::resolve(uint32_t index, uint32_t generation) {
    auto& t = table();
    if (index == 0 || index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace sb
