#pragma once
// Per-instance data for instanced mesh draws: each item's model matrix, its normal
// matrix (the inverse transpose, made here once per instance instead of per vertex) and
// its material's colour, streamed into one buffer per pass. Private to the GL backend;
// the shadow pass can draw its casters through it too.
#include <GL/glew.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/renderer.h"

namespace sb::detail {

class GlInstances {
public:
    // Attribute locations the vertex shader declares: mat4 model at 4-7, mat3 normal
    // matrix at 8-10, vec4 colour at 11.
    static constexpr GLuint kModel = 4, kNormal = 8, kColor = 11;

    GlInstances() = default;
    GlInstances(const GlInstances&) = delete;
    GlInstances& operator=(const GlInstances&) = delete;
    ~GlInstances();

    // Starts a pass's list; add() returns where the items start in it.
    void clear() { data_.clear(); }
    uint32_t add(std::span<const RenderFrame::Item> items);
    void upload();
    // Points the vertex array bound now at the instances from `first` on.
    void bind(uint32_t first);

private:
    static constexpr size_t kFloats = 16 + 9 + 4;
    GLuint buffer_ = 0;
    std::vector<float> data_;
};

}  // namespace sb::detail
