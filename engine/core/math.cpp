/*
 * Builds and combines rotations as quaternions and turns them into 4x4 matrices for placement,
 * viewing and projection. Matrices store their columns one after another, so the translation sits
 * in m[12] to m[14], and products apply the right-hand factor first. The rotation formulas expect
 * unit quaternions. Two dependencies matter when changing things: eulerAngles undoes the exact
 * order used by euler, and lookAt inverts what trs builds.
 */
#include "engine/core/math.h"

#include <algorithm>

namespace sb {

float Vec3::angle(Vec3 a, Vec3 b) {
    float d = std::sqrt(a.sqrLength() * b.sqrLength());
    if (d < 1e-12f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp.
    return std::acos(clamp(dot(a, b) / d, -1.0f, 1.0f)) * kRadToDeg;
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    // A quaternion holds half the angle: 90 degrees about the y axis gives h = 45 degrees and (0,
    // 0.707, 0, 0.707).
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor acts first: z, then x, then y.
    return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) * angleAxis(zDeg, Vec3::forward());
}

Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    // A shorter form of q * v * conjugate(q) that holds only for a unit quaternion; another length
    // would distort the result.
    Vec3 t = Vec3::cross(u, v) * 2.0f;
    return v + t * w + Vec3::cross(u, t);
}

static Quat fromBasis(Vec3 r, Vec3 u, Vec3 f) {
    // Columns are the rotated axes right, up, forward.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch derives one component from the diagonal and divides by s, four times that
    // component, so the branch must pick one well away from zero. No rotation has trace 3, so s =
    // 4 and w = 1. Half a turn about y has trace -1 and w = 0; it takes the m11 branch, where s =
    // 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    // A zero forward gives no direction to face, so the result is no rotation.
    if (f.sqrLength() < 1e-12f) return identity();
    Vec3 r = Vec3::cross(up, f);
    if (r.sqrLength() < 1e-12f) {
        // forward parallel to up: pick any perpendicular right
        r = Vec3::cross(std::fabs(f.y) < 0.99f ? Vec3::up() : Vec3::right(), f);
    }
    r = r.normalized();
    // Recomputing up from forward and right makes the three axes perpendicular even when the given
    // up leans; the order of the factors keeps the basis from being mirrored.
    Vec3 u = Vec3::cross(f, r);
    return fromBasis(r, u, f);
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float d = dot(a, b);
    // q and -q are the same rotation, so flipping b makes the blend take the shorter way round.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // For rotations within about 3.6 degrees of each other sin(th) nears zero and the division
    // below loses precision, so a normalised straight blend stands in.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1; halfway with th = 45 degrees both
    // are 0.541.
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quat::angle(Quat a, Quat b) {
    float d = std::min(std::fabs(dot(a, b)), 1.0f);
    // Differences below about 0.16 degrees count as none, which makes rotateTowards finish exactly
    // on its target.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * kRadToDeg;
}

Quat Quat::rotateTowards(Quat from, Quat to, float maxDegrees) {
    float a = angle(from, to);
    // The zero test matters for a negative maxDegrees, where it prevents a division by zero.
    if (a <= maxDegrees || a == 0.0f) return to;
    // A limit of 30 degrees on a 90 degree turn gives t = 1/3.
    return slerp(from, to, maxDegrees / a);
}

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): q = Ry * Rx * Rz.
    float sx = 2.0f * (w * x - y * z);
    // sx is the sine of the x angle; asin would give NaN if rounding took it outside -1 to 1.
    sx = clamp(sx, -1.0f, 1.0f);
    float ax = std::asin(sx);
    float ay, az;
    // Beyond about 89.2 degrees of x, the y and z turns share nearly the same axis and cannot be
    // told apart, so the other branch gives the whole turn to y and sets z to 0.
    if (std::fabs(sx) < 0.9999f) {
        ay = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        az = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    } else {
        ay = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        az = 0.0f;
    }
    // fmod keeps the sign, so -30 stays -30 and then becomes 330.
    auto wrap = [](float deg) { deg = std::fmod(deg, 360.0f); return deg < 0 ? deg + 360.0f : deg; };
    return {wrap(ax * kRadToDeg), wrap(ay * kRadToDeg), wrap(az * kRadToDeg)};
}

Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
    // Each column is a scaled axis after rotation, so a point is scaled first, then rotated, then
    // moved.
    Vec3 ax = r * Vec3{s.x, 0, 0};
    Vec3 ay = r * Vec3{0, s.y, 0};
    Vec3 az = r * Vec3{0, 0, s.z};
    Mat4 o;
    o.m[0] = ax.x; o.m[1] = ax.y; o.m[2] = ax.z; o.m[3] = 0;
    o.m[4] = ay.x; o.m[5] = ay.y; o.m[6] = ay.z; o.m[7] = 0;
    o.m[8] = az.x; o.m[9] = az.y; o.m[10] = az.z; o.m[11] = 0;
    o.m[12] = t.x; o.m[13] = t.y; o.m[14] = t.z; o.m[15] = 1;
    return o;
}

Mat4 Mat4::perspective(float fovYDeg, float aspect, float n, float f) {
    // Left-handed view space (+z into the screen) to GL clip space.
    float t = 1.0f / std::tan(fovYDeg * kDegToRad * 0.5f);
    Mat4 o;
    // Only five elements are set below, and the last diagonal one must be 0 for w to equal the
    // view depth alone.
    for (float& v : o.m) v = 0;
    o.at(0, 0) = t / aspect;
    o.at(1, 1) = t;
    // With the next line this maps depth n to -1 and f to 1 after the divide by w; n and f must
    // differ.
    o.at(2, 2) = (f + n) / (f - n);
    o.at(2, 3) = -2.0f * f * n / (f - n);
    o.at(3, 2) = 1.0f;
    return o;
}

Mat4 Mat4::orthographic(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    // Maps l to -1 and r to 1: with l = 0 and r = 800, x = 200 lands at 0.25 * 2 - 1 = -0.5.
    // Elements not set here keep the values of a new Mat4.
    o.at(0, 0) = 2.0f / (r - l);
    o.at(1, 1) = 2.0f / (t - b);
    o.at(2, 2) = 2.0f / (f - n);
    o.at(0, 3) = -(r + l) / (r - l);
    o.at(1, 3) = -(t + b) / (t - b);
    o.at(2, 3) = -(f + n) / (f - n);
    return o;
}

Mat4 Mat4::lookAt(Vec3 eye, Quat rotation) {
    // The view matrix undoes the camera's own placement, bringing the eye to the origin.
    return trs(eye, rotation, Vec3::one()).inverse();
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    // The bottom row is ignored and nothing is divided by w, so this suits placement matrices
    // rather than perspective ones.
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::transformVector(Vec3 v) const {
    // Directions leave out the translation, but scale still changes their length.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z,
            m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::inverse() const {
    const float* a = m;
    float inv[16];
    // The sixteen entries are signed 3x3 determinants already in transposed order, so dividing by
    // the determinant is all that remains.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 o;
    // A near-singular matrix gives back a default Mat4 instead of huge values. A uniform scale of
    // 1e-7 has determinant 1e-21 and ends here, while 1e-5 gives 1e-15 and is inverted.
    if (std::fabs(det) < 1e-20f) return o;
    float id = 1.0f / det;
    for (int i = 0; i < 16; ++i) o.m[i] = inv[i] * id;
    return o;
}

}  // namespace sb
