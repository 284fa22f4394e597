#pragma once
// Named layers (32, as bits of a LayerMask) and the collision matrix between them.
#include <cstdint>
#include <string>
#include <string_view>

namespace sb {

using LayerMask = uint32_t;

class Layers {
public:
    static constexpr int kCount = 32;
    // Answers -1 for an unknown name.
    static int nameToLayer(std::string_view name);
    static const std::string& layerToName(int layer);  // empty for an unnamed layer
    static void setName(int layer, std::string name);
    // Mask of the named layers; unknown names are logged and skipped.
    static LayerMask mask(std::initializer_list<std::string_view> names);

    static bool collides(int a, int b);
    static void setCollides(int a, int b, bool collide);
};

}  // namespace sb
