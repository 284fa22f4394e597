#pragma once
// Keyframed float curves (camera shake offsets, a pointer's opacity over one cycle).
// Segments are cubic Hermite; outside the keys the curve holds its end values.
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/core/fields.h"

namespace sb {

// How a key's tangents are found. Free uses the stored slopes; the others work them
// out from the neighbouring keys, so hand-written content need not give numbers.
enum class TangentMode { Free, Linear, Smooth };

inline std::span<const EnumEntry> enumNames(TangentMode*) {
    static constexpr EnumEntry e[] = {{"free", 0}, {"linear", 1}, {"smooth", 2}};
    return e;
}

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key, value per unit of time
    float outTangent = 0;  // slope leaving the key
    TangentMode tangents = TangentMode::Free;

    bool operator==(const Keyframe&) const = default;

    template <class Visit> void fields(Visit& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
        v("tangents", tangents);
    }
};

struct AnimationCurve {
    std::vector<Keyframe> keys;  // in time order (visiting the field sorts them)

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> k);

    float evaluate(float t) const;
    bool empty() const { return keys.empty(); }
    float startTime() const { return keys.empty() ? 0.0f : keys.front().time; }
    float endTime() const { return keys.empty() ? 0.0f : keys.back().time; }
    void sortKeys();

    static AnimationCurve constant(float t0, float t1, float value);
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: starts and stops gently.
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);

    bool operator==(const AnimationCurve&) const = default;
};

// A curve field reads and writes as its list of keys:
//   "alphaCurve": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1, "tangents": "smooth"}]
inline void visitField(FieldVisitor& v, const char* name, AnimationCurve& c) {
    visitField(v, name, c.keys);
    c.sortKeys();
}

}  // namespace sb
