#pragma once
// The side-scrolling camera rig: follows the players with per-axis damping, keeps its
// depth, and stays between the level's ends and the current wave's area.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

class CameraFollow : public sb::Component {
public:
    sb::Vec3 MiddlePosition;             // the point followed, recomputed every frame
    std::vector<sb::ObjectRef> targets;  // everything tagged "Player" when first active
    float distanceToTarget = 10;         // world units: camera z, or the depth offset when following depth
    float heightOffset = -2;             // world units: camera y = followed y - heightOffset
    float viewAngle = -6;                // raw z component of the rig's rotation quaternion
    sb::Vec3 AdditionalOffset;           // world units, added last
    bool FollowZAxis = false;
    float DampX = 3;                     // per second
    float DampY = 2;                     // per second
    float DampZ = 3;                     // per second
    float MinLeft = 0;                   // world x of the left end (the larger x)
    float MaxRight = 0;                  // world x of the right end (the smaller x)
    bool UseWaveAreaCollider = false;
    sb::Ref<sb::BoxCollider> CurrentAreaCollider;  // set by the wave system
    float AreaColliderViewOffset = 0;    // world units, added to the collider's x
    bool firstFrameActive = false;       // the next follow step snaps instead of damping

    template <class Visit> void fields(Visit& v) {
        v("MiddlePosition", MiddlePosition);
        v("targets", targets);
        v("distanceToTarget", distanceToTarget);
        v("heightOffset", heightOffset);
        v("viewAngle", viewAngle);
        v("AdditionalOffset", AdditionalOffset);
        v("FollowZAxis", FollowZAxis);
        v("DampX", DampX);
        v("DampY", DampY);
        v("DampZ", DampZ);
        v("MinLeft", MinLeft);
        v("MaxRight", MaxRight);
        v("UseWaveAreaCollider", UseWaveAreaCollider);
        v("CurrentAreaCollider", CurrentAreaCollider);
        v("AreaColliderViewOffset", AreaColliderViewOffset);
        v("firstFrameActive", firstFrameActive);
    }

    void start() override;
    void update() override;

    void UpdatePlayerTargets();

private:
    void computeMiddlePosition();
};
