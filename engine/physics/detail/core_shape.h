#pragma once
// Shapes as Bullet's distance tests see them: a core (a point, a segment or a box) grown
// by a margin on every side. Exact tests between cores answer a probe without the
// collision algorithms and manifolds Bullet builds per pair; private to the physics floor.
#include <btBulletDynamicsCommon.h>

namespace sb {

// Contacts closer than this count as overlapping in queries (world units).
inline constexpr btScalar kQueryTouch = 1e-4f;

struct CoreShape {
    // Convex: another convex Bullet shape, tested with Bullet's own distance routine.
    enum class Kind { Point, Segment, Box, Convex, Unsupported };
    Kind kind = Kind::Unsupported;
    const btCollisionShape* shape = nullptr;
    btTransform at = btTransform::getIdentity();  // where the shape stands
    btVector3 a{0, 0, 0}, b{0, 0, 0};             // point a; segment from a to b (world)
    btVector3 half{0, 0, 0};                       // box core, half extents in `at`'s frame
    btScalar margin = 0;                           // world units
};

// The squared distance from the segment p + t·d, t in [0, 1], to the box |x| <= h, all in
// the box's frame; `nearest` is set to the t where the segment comes nearest.
btScalar segmentBoxDistance2(const btVector3& p, const btVector3& d, const btVector3& h, btScalar& nearest);
// The core of a sphere, capsule or box shape standing at `at`.
CoreShape coreOf(const btCollisionShape& shape, const btTransform& at);
// World-space box around the shape, margin included.
void coreBounds(const CoreShape& c, btVector3& min, btVector3& max);
// Within touching distance, as Bullet's contact test finds them: its distance routine
// rounds boxes by their margin, but two boxes meet sharp where one is a body's part
// (`sharpBoxes`), as Bullet then runs its box-box test.
bool touches(const CoreShape& p, const CoreShape& c, bool sharpBoxes);
// Where a ray from `from` along the unit `dir` enters the shape, within `length`; as
// Bullet's ray test, boxes are sharp and a shape the ray starts in is not hit.
bool rayEnters(const CoreShape& c, const btVector3& from, const btVector3& dir, btScalar length, btScalar& distance,
               btVector3& normal);

}  // namespace sb
