#pragma once
// Graphics quality presets, selected by index (0 the lowest).
#include <span>

namespace sb {

struct QualityPreset {
    const char* name;
    float renderScale;      // of the window's drawable size
    int antiAliasing;       // samples per pixel; 0 or 1 means none
    bool shadows;           // the directional light casts shadows
    int shadowMapSize;      // texels per side
    bool wideShadowFilter;  // shadow edges filtered over about three texels, not two
    float particleAmount;   // emission multiplier
    float detailTolerancePixels;  // how far a round part's outline may stray from round
};

std::span<const QualityPreset> qualityPresets();
inline constexpr int kDefaultQuality = 1;

}  // namespace sb
