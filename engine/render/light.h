#pragma once
// The scene's directional light, shining along its object's forward.
#include "engine/core/scene_object.h"
#include "engine/core/math.h"

namespace sb {

class Light : public Component {
public:
    Color color = {1, 0.96f, 0.84f, 1};
    float intensity = 1;
    bool shadows = true;           // cast shadows when the quality preset has them
    float shadowStrength = 0.8f;   // 0 no darkening, 1 black
    float shadowDistance = 40;     // units from the camera that shadows cover

    template <class Visit> void fields(Visit& v) {
        v("color", color);
        v("intensity", intensity);
        v("shadows", shadows);
        v("shadowStrength", shadowStrength);
        v("shadowDistance", shadowDistance);
    }

    Vec3 direction() const { return object().forward(); }

    void onEnable() override;
    void onDisable() override;
};

}  // namespace sb
