#include "engine/render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace sb {

std::span<const EnumEntry> enumNames(PrimitiveType*) {
    static constexpr EnumEntry e[] = {
        {"None", int(PrimitiveType::None)},         {"Box", int(PrimitiveType::Box)},
        {"Sphere", int(PrimitiveType::Sphere)},     {"Capsule", int(PrimitiveType::Capsule)},
        {"Cylinder", int(PrimitiveType::Cylinder)}, {"Plane", int(PrimitiveType::Plane)},
        {"Quad", int(PrimitiveType::Quad)},
    };
    return e;
}

namespace {

uint64_t nextMeshId = 1;

struct Builder {
    Mesh& m;
    uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(uv);
        return uint32_t(m.positions.size() - 1);
    }
    // Adds a triangle, turning it so that it faces `outward`.
    void triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
        Vec3 n = Vec3::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        if (Vec3::dot(n, outward) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // A quad a-b-c-d around its rim, facing `outward`.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 outward) {
        triangle(a, b, c, outward);
        triangle(a, c, d, outward);
    }
};

// A square spanned by two axes around `centre`, `half` wide each way.
void flatSquare(Builder& b, float half, Vec3 axisU, Vec3 axisV, Vec3 normal, Vec3 centre) {
    uint32_t i0 = b.vertex(centre - axisU * half - axisV * half, normal, {0, 0});
    uint32_t i1 = b.vertex(centre + axisU * half - axisV * half, normal, {1, 0});
    uint32_t i2 = b.vertex(centre + axisU * half + axisV * half, normal, {1, 1});
    uint32_t i3 = b.vertex(centre - axisU * half + axisV * half, normal, {0, 1});
    b.quad(i0, i1, i2, i3, normal);
}

void box(Builder& b) {
    const std::array<std::array<Vec3, 3>, 6> faces = {{
        {Vec3::right(), Vec3::forward(), Vec3::up()},   // u, v, normal
        {Vec3::back(), Vec3::up(), Vec3::right()},
        {Vec3::forward(), Vec3::up(), Vec3::left()},
        {Vec3::right(), Vec3::back(), Vec3::down()},
        {Vec3::left(), Vec3::up(), Vec3::forward()},
        {Vec3::right(), Vec3::up(), Vec3::back()},
    }};
    for (const auto& f : faces) flatSquare(b, 0.5f, f[0], f[1], f[2], f[2] * 0.5f);
}

// A surface of revolution about y: profile points (radius, height, normal) bottom to top.
struct ProfilePoint { float r, y; Vec2 n; float v; };

void revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
    uint32_t start = uint32_t(b.m.positions.size());
    for (const ProfilePoint& p : profile)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * float(s) / float(segments);
            float cs = std::cos(a), sn = std::sin(a);
            b.vertex({p.r * cs, p.y, p.r * sn}, Vec3(p.n.x * cs, p.n.y, p.n.x * sn).normalized(),
                     {float(s) / float(segments), p.v});
        }
    uint32_t row = uint32_t(segments + 1);
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = start + uint32_t(i) * row + uint32_t(s);
            uint32_t c = a + row;
            Vec3 mid = (b.m.normals[a] + b.m.normals[c + 1]).normalized();
            // Degenerate rows at the poles leave one useful triangle each.
            if (profile[i].r > 1e-6f) b.triangle(a, a + 1, c + 1, mid);
            if (profile[i + 1].r > 1e-6f) b.triangle(a, c + 1, c, mid);
        }
}

// A sphere of radius 0.5, or a capsule when its halves sit `halfStraight` apart.
void roundBody(Builder& b, float halfStraight, int rings, int segments) {
    std::vector<ProfilePoint> profile;
    float total = 1 + 2 * halfStraight;
    int half = rings / 2;
    auto add = [&](float phi, float off) {
        float y = 0.5f * std::sin(phi) + off;
        profile.push_back({0.5f * std::cos(phi), y, {std::cos(phi), std::sin(phi)}, y / total + 0.5f});
    };
    for (int i = 0; i <= half; ++i) add(-kPi / 2 + kPi / 2 * float(i) / float(half), -halfStraight);
    for (int i = halfStraight > 0 ? 0 : 1; i <= half; ++i) add(kPi / 2 * float(i) / float(half), halfStraight);
    revolve(b, profile, segments);
}

void cylinder(Builder& b, int segments) {
    revolve(b, {{0.5f, -0.5f, {1, 0}, 0}, {0.5f, 0.5f, {1, 0}, 1}}, segments);
    for (float y : {-0.5f, 0.5f}) {
        Vec3 n = y > 0 ? Vec3::up() : Vec3::down();
        uint32_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
        uint32_t first = uint32_t(b.m.positions.size());
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * float(s) / float(segments);
            b.vertex({0.5f * std::cos(a), y, 0.5f * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int s = 0; s < segments; ++s) b.triangle(centre, first + uint32_t(s), first + uint32_t(s) + 1, n);
    }
}

}  // namespace

// Never freed: meshes held by statics die after any other static would.
static std::vector<uint64_t>& releasedMeshes() {
    static auto* ids = new std::vector<uint64_t>();
    return *ids;
}

Mesh::Mesh() : id(nextMeshId++) {}
Mesh::~Mesh() { releasedMeshes().push_back(id); }

std::vector<uint64_t> Mesh::takeReleased() {
    std::vector<uint64_t> out;
    out.swap(releasedMeshes());
    return out;
}

const MeshBounds& Mesh::bounds() const {
    if (boundsVersion_ == version) return bounds_;
    Vec3 lo, hi;
    if (!positions.empty()) lo = hi = positions[0];
    for (Vec3 p : positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    boundsVersion_ = version;
    return bounds_;
}

const Mesh& Mesh::forPixels(float pixels) const {
    const Mesh* m = this;
    while (m->coarser && pixels < m->coarserBelowPixels) m = m->coarser.get();
    return *m;
}

void Mesh::setColor(Color c) {
    colors.assign(positions.size(), c);
    ++version;
}

std::unique_ptr<Mesh> Mesh::build(PrimitiveType type) {
    auto m = std::make_unique<Mesh>();
    Builder b{*m};
    switch (type) {
    case PrimitiveType::None: break;
    case PrimitiveType::Box: box(b); break;
    case PrimitiveType::Sphere: roundBody(b, 0, 12, 16); break;
    case PrimitiveType::Capsule: roundBody(b, 0.5f, 12, 16); break;
    case PrimitiveType::Cylinder: cylinder(b, 16); break;
    case PrimitiveType::Plane: {
        // 10 x 10 cells, like a floor tile of ten units.
        const int n = 10;
        uint32_t start = uint32_t(m->positions.size());
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x)
                b.vertex({float(x) - 5.0f, 0, float(z) - 5.0f}, Vec3::up(), {float(x) / n, float(z) / n});
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                uint32_t a = start + uint32_t(z * (n + 1) + x);
                b.quad(a, a + 1, a + uint32_t(n) + 2, a + uint32_t(n) + 1, Vec3::up());
            }
        break;
    }
    case PrimitiveType::Quad:
        // Faces -z, towards a camera looking along +z.
        flatSquare(b, 0.5f, Vec3::right(), Vec3::up(), Vec3::back(), Vec3::zero());
        break;
    }
    return m;
}

namespace {

// Detail levels of the round primitives, finest first: rings from pole to pole and
// segments round the axis. The finest is the one every close-up shows.
struct Tessellation { int rings, segments; };
constexpr Tessellation kRoundDetail[] = {{12, 16}, {8, 12}, {6, 8}, {4, 6}};

// How far a face's middle lies inside the round surface, as a share of the radius: the
// quad between two rings and two segments sinks by the cosines of its half-angles.
float outlineShortfall(Tessellation t) {
    return 1 - std::cos(kPi / float(t.segments)) * std::cos(kPi / float(2 * t.rings));
}

std::shared_ptr<const Mesh> roundWithDetail(float halfStraight) {
    std::shared_ptr<const Mesh> coarsest;
    for (size_t i = std::size(kRoundDetail); i-- > 0;) {
        auto m = std::make_unique<Mesh>();
        Builder b{*m};
        roundBody(b, halfStraight, kRoundDetail[i].rings, kRoundDetail[i].segments);
        if (coarsest) {
            m->coarser = coarsest;
            // Radius (pixels) below which the next coarser copy strays under the tolerance.
            m->coarserBelowPixels = kDetailTolerancePixels / outlineShortfall(kRoundDetail[i + 1]);
        }
        coarsest = std::shared_ptr<const Mesh>(m.release());
    }
    return coarsest;
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::primitive(PrimitiveType type) {
    static std::array<std::shared_ptr<const Mesh>, 7> cache;
    auto& slot = cache[size_t(type)];
    if (slot) return slot;
    if (type == PrimitiveType::Sphere) slot = roundWithDetail(0);
    else if (type == PrimitiveType::Capsule) slot = roundWithDetail(0.5f);
    else slot = std::shared_ptr<const Mesh>(build(type).release());
    return slot;
}

}  // namespace sb
