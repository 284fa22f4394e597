#pragma once
// A soft round shadow laid on the ground under a bone (a character's hips): found by a
// ray straight down each frame, it grows as the bone rises and tilts with the slope.
// Over empty space it is hidden.
#include "engine/core/component.h"
#include "engine/core/layer_mask_field.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace sb { class MeshRenderer; struct RayHit; }

class SimpleBlobShadow : public sb::Component {
public:
    sb::ObjectRef FollowBone;             // the shadow is cast from here
    float BlobShadowSize = 1;             // scale at zero height
    float DistanceScale = 2;              // units of height per unit of extra scale
    float Yoffset = 0;                    // units above the ground point, against flicker with the floor
    sb::LayerMaskField GroundLayerMask;   // what counts as ground
    bool followTerrainRotation = true;
    float rayDist = 10;                   // units: reach of the ground test

    template <class Visit> void fields(Visit& v) {
        v("FollowBone", FollowBone);
        v("BlobShadowSize", BlobShadowSize);
        v("DistanceScale", DistanceScale);
        v("Yoffset", Yoffset);
        v("GroundLayerMask", GroundLayerMask);
        v("followTerrainRotation", followTerrainRotation);
        v("rayDist", rayDist);
    }

    void awake() override;
    void lateUpdate() override;

    void setPosition(const sb::RayHit& hit);
    void setScale(float floorDistance);
    void setRotation(sb::Vec3 normal);

private:
    sb::Ref<sb::MeshRenderer> renderer_;  // on this object or a child, found when first active
};
