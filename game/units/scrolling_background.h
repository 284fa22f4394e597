#pragma once
// A far picture (clouds, water) that drifts slowly for as long as the scene runs, by
// moving the main texture of its renderer's own material.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_renderer.h"

class ScrollingBackground : public sb::Component {
public:
    static constexpr float kSpeed = 0.01f;  // texture widths per second of game time

    sb::Vec2 offset;  // of "_MainTex", in texture widths and heights

    template <class Visit> void fields(Visit& v) { v("offset", offset); }

    void awake() override;
    void update() override;

private:
    sb::Ref<sb::MeshRenderer> renderer_;  // its material is this object's own copy
};
