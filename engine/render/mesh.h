#pragma once
// Triangle meshes and the procedural primitives. Faces wind clockwise seen from
// outside (left-handed), and every primitive fits the unit cube around its origin
// except the capsule (height 2) and the plane (10 x 10).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace sb {

enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };
std::span<const EnumEntry> enumNames(PrimitiveType*);

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;          // v grows upwards
    std::vector<Color> colors;      // per vertex; empty means white
    std::vector<uint32_t> indices;  // triangles

    uint64_t id = 0;       // the renderer's key for the GPU copy
    uint64_t version = 1;  // bump after editing

    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    size_t triangleCount() const { return indices.size() / 3; }
    void setColor(Color c);  // all vertices

    // Shared, never to be edited.
    static std::shared_ptr<const Mesh> primitive(PrimitiveType type);
    static std::unique_ptr<Mesh> build(PrimitiveType type);
    // Ids of meshes destroyed since the last call, so GPU copies can go too.
    static std::vector<uint64_t> takeReleased();
};

}  // namespace sb
