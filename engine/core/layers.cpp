#include "engine/core/layers.h"

#include <array>

#include "engine/core/log.h"

namespace sb {

namespace {
std::array<std::string, Layers::kCount>& names() {
    static std::array<std::string, Layers::kCount> table = [] {
        std::array<std::string, Layers::kCount> t;
        t[0] = "Default";
        t[1] = "TransparentFX";
        t[2] = "Ignore Raycast";
        t[4] = "Water";
        t[5] = "UI";
        t[8] = "Player";
        t[9] = "Enemy";
        t[10] = "DestroyableObject";
        t[11] = "Environment";
        t[12] = "Pickup";
        t[13] = "Projectile";
        return t;
    }();
    return table;
}

std::array<uint32_t, Layers::kCount>& matrix() {
    static std::array<uint32_t, Layers::kCount> rows = [] {
        std::array<uint32_t, Layers::kCount> r;
        r.fill(0xFFFFFFFFu);
        // Enemies pass through one another: their own logic keeps them apart, and two bodies
        // shoving each other throw one of them up over the other's capsule. The player still
        // bumps into them, so a fight is not walked through.
        constexpr int enemy = 9;
        r[enemy] &= ~(1u << enemy);
        return r;
    }();
    return rows;
}
}  // namespace

int Layers::nameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names()[i] == name) return i;
    return -1;
}

const std::string& Layers::layerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < kCount ? names()[layer] : none;
}

void Layers::setName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) names()[layer] = std::move(name);
}

LayerMask Layers::mask(std::initializer_list<std::string_view> list) {
    LayerMask m = 0;
    for (auto n : list) {
        int l = nameToLayer(n);
        if (l < 0) logError("unknown layer \"", n, "\"");
        else m |= 1u << l;
    }
    return m;
}

bool Layers::collides(int a, int b) {
    if (a < 0 || b < 0 || a >= kCount || b >= kCount) return false;
    return (matrix()[a] >> b) & 1u;
}

void Layers::setCollides(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kCount || b >= kCount) return;
    if (collide) { matrix()[a] |= 1u << b; matrix()[b] |= 1u << a; }
    else { matrix()[a] &= ~(1u << b); matrix()[b] &= ~(1u << a); }
}

}  // namespace sb
