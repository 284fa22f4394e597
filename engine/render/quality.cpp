/*
 * Holds the fixed preset table, lowest first; a position in it is the index the renderer clamps
 * and stores.
 */
#include "engine/render/quality.h"

namespace sb {

std::span<const QualityPreset> qualityPresets() {
    static constexpr QualityPreset presets[] = {
        {"Low", 0.75f, 0, false, 0, false, 0.5f, 3.0f},
        {"Medium", 1.0f, 0, true, 1024, false, 0.75f, 2.0f},
        {"High", 1.0f, 4, true, 2048, true, 1.0f, 1.5f},
    };
    return presets;
}

}  // namespace sb
