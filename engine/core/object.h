#pragma once
// Base of scene objects and components: an identity that safe references check.
#include <cstdint>

namespace sb {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t handleIndex() const { return index_; }
    uint32_t handleGeneration() const { return generation_; }

    // The live object behind a handle, or null once it is gone.
    static Object* resolve(uint32_t index, uint32_t generation);

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace sb
