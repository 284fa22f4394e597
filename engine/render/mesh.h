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

// A box in a mesh's own space.
struct MeshBounds {
    Vec3 centre;
    Vec3 halfExtents;
};

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;          // v grows upwards
    std::vector<Color> colors;      // per vertex; empty means white
    std::vector<uint32_t> indices;  // triangles

    uint64_t id = 0;       // the renderer's key for the GPU copy
    uint64_t version = 1;  // bump after editing

    // Round primitives carry a coarser copy of themselves, drawn instead while the part's
    // radius on screen is under `coarserBelowPixels`: by then the coarser outline strays
    // less than `kDetailTolerancePixels` from the round one.
    std::shared_ptr<const Mesh> coarser;
    float coarserBelowPixels = 0;
    float roundRadius = 0.5f;  // own units: the radius the outline's detail is judged by

    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    size_t triangleCount() const { return indices.size() / 3; }
    void setColor(Color c);  // all vertices
    // Of the positions, recomputed once after each edit (version bump).
    const MeshBounds& bounds() const;
    // The copy to draw for a part whose round radius spans `pixels` on screen.
    const Mesh& forPixels(float pixels) const;

    // Shared, never to be edited.
    static std::shared_ptr<const Mesh> primitive(PrimitiveType type);
    static std::unique_ptr<Mesh> build(PrimitiveType type);
    // Ids of meshes destroyed since the last call, so GPU copies can go too.
    static std::vector<uint64_t> takeReleased();

private:
    mutable MeshBounds bounds_;
    mutable uint64_t boundsVersion_ = 0;
};

// How far, in pixels, a coarser copy's outline may stray from the round one where the
// copy is chosen; a quality preset may allow more (QualityPreset::detailTolerancePixels).
inline constexpr float kDetailTolerancePixels = 0.75f;

}  // namespace sb
