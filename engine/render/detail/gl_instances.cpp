/*
 * Packs each item into 29 floats on the CPU, copies the list to one GL buffer and points
 * per-instance attributes into it. A pass clears the list, adds its batches, uploads once, then
 * binds each batch by the index add returned. Items added after an upload reach the buffer only at
 * the next one.
 */
#include "engine/render/detail/gl_instances.h"

#include <cmath>

#include "engine/render/material.h"

namespace sb::detail {

namespace {

// Inverse transpose of the upper 3x3, column-major, so scaled objects keep true normals.
void normalMatrix(const Mat4& m, float* out) {
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    // A model flattened on an axis has no inverse, so it gets a zero matrix here instead of
    // infinities. Scale (2, 1, 1) gives det 2 and cofactors (1, 2, 2), so the diagonal becomes
    // (0.5, 1, 1).
    float s = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    const float cof[9] = {A, B, C, D, E, F, G, H, I};  // row-major
    // Cofactors over the determinant are already the inverse transpose; the swapped indices only
    // turn row-major into column-major.
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) out[col * 3 + r] = cof[r * 3 + col] * s;
}

}  // namespace

GlInstances::~GlInstances() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

uint32_t GlInstances::add(std::span<const RenderFrame::Item> items) {
    // Counted in instances, not floats: with 58 floats held, the new items start at 2.
    uint32_t first = uint32_t(data_.size() / kFloats);
    size_t at = data_.size();
    data_.resize(at + items.size() * kFloats);
    float* out = data_.data() + at;
    for (const RenderFrame::Item& item : items) {
        for (int k = 0; k < 16; ++k) out[k] = item.model.m[k];
        normalMatrix(item.model, out + 16);
        const Color& c = item.material->color;
        out[25] = c.r, out[26] = c.g, out[27] = c.b, out[28] = c.a;
        out += kFloats;
    }
    return first;
}

void GlInstances::upload() {
    if (!buffer_) glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // A fresh store each pass, so the driver need not wait for the last pass's draws.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data_.size() * sizeof(float)), data_.data(), GL_STREAM_DRAW);
}

void GlInstances::bind(uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = GLsizei(kFloats * sizeof(float));
    // Moving the attribute pointers stands in for a base instance, which GL 3.3 draws cannot take:
    // first = 2 starts at byte 232.
    const size_t base = size_t(first) * kFloats * sizeof(float);
    auto attribute = [&](GLuint location, int size, size_t floatOffset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + floatOffset * sizeof(float)));
        glVertexAttribDivisor(location, 1);
    };
    // A matrix attribute takes one location per column.
    for (GLuint c = 0; c < 4; ++c) attribute(kModel + c, 4, c * 4);
    for (GLuint c = 0; c < 3; ++c) attribute(kNormal + c, 3, 16 + c * 3);
    attribute(kColor, 4, 25);
}

}  // namespace sb::detail
