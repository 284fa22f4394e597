#pragma once
// The physics world of one engine world: one step per fixed step, world gravity, and
// queries. Made on first use; every query answers colliders in creation order.
//
//   auto hits = Physics::of(world()).overlapBox(centre, halfExtents, rotation, Layers::mask({"Enemy"}));
//   if (auto hit = Physics::of(world()).raycast(from, Vec3::down(), 1.1f, groundMask)) ...
//   if (Physics::of(world()).checkSphere(ahead, 0.35f, wallMask)) ...   // every step: allocates nothing
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/math.h"

namespace sb {

class World;
class Collider;
class PhysicsBody;

inline constexpr LayerMask kAllLayers = ~LayerMask(0);

enum class QueryTriggers { Include, Exclude };

// Bullet's pools for pairs of colliders, made with the physics world and never resized;
// past them Bullet takes each pair's memory from the heap. Bullet's own default, 4096 of
// each, holds 4.4 MB; the largest level has under ten pairs at once, the brawl arena
// about one per enemy (544 at 500 enemies).
struct PhysicsPools {
    int contactManifolds = 256;  // pairs whose shapes may touch (about 0.8 KB each)
    int pairAlgorithms = 256;    // pairs whose bounds overlap (a few hundred bytes each)

    // Room for a crowd of `bodies` moving bodies, each touching the floor and another.
    static PhysicsPools forBodies(int bodies);
};

struct RayHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;  // from the ray's origin, world units
    Collider* collider = nullptr;
};

class Physics {
public:
    explicit Physics(World& world, const PhysicsPools& pools = {});
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    static Physics& of(World& world);
    static Physics* find(const World& world);
    // Makes the world's physics with these pools; before anything has used it, or the
    // pools it was made with stay (false).
    static bool create(World& world, const PhysicsPools& pools);
    // The pools as Bullet made them.
    PhysicsPools pools() const;

    Vec3 gravity() const;  // world units / s²
    void setGravity(Vec3 g);

    // Colliders overlapping the shape whose object's layer is in the mask.
    std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = Quat::identity(),
                                      LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Include);
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Include);
    // A capsule between the centres of its two end spheres.
    std::vector<Collider*> overlapCapsule(Vec3 pointA, Vec3 pointB, float radius, LayerMask mask = kAllLayers,
                                          QueryTriggers triggers = QueryTriggers::Include);
    // The forms for what runs every step: the same answers as the lists above, found
    // without Bullet's per-pair collision algorithms, and nothing allocated. The checks
    // stop at the first collider they find.
    bool checkSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers = QueryTriggers::Include);
    bool checkCapsule(Vec3 pointA, Vec3 pointB, float radius, LayerMask mask,
                      QueryTriggers triggers = QueryTriggers::Include);
    // Into the caller's list: cleared first, its capacity kept.
    void overlapBox(std::vector<Collider*>& out, Vec3 center, Vec3 halfExtents, Quat rotation = Quat::identity(),
                    LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Include);

    // The nearest collider along the ray; a shape the ray starts in is not hit. Allocates nothing.
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask = kAllLayers,
                                  QueryTriggers triggers = QueryTriggers::Include);

    struct Impl;

private:
    friend class Collider;
    friend class PhysicsBody;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sb
