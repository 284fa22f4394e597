#include "game/camera/cam_shake.h"

#include "engine/core/component_registry.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/frame/player_options.h"

[[maybe_unused]] static const auto camShakeType = sb::registerComponent<CamShake>("CamShake");

void CamShake::Shake(float intensity) {
    if (!PlayerOptions::of(world()).screenShake) return;
    startRoutine(DoShake(intensity), "DoShake");
}

int CamShake::getRandomValue() const { return sb::Random::range(0, 2) == 0 ? -1 : 1; }

sb::Routine CamShake::DoShake(float scale) {
    const sb::Vec3 r{float(getRandomValue()), float(getRandomValue()), float(getRandomValue())};
    scale *= multiplier;
    // Progress advances by dt / time but stops at time, not at 1: with time 0.5 a shake
    // lasts 0.25 s and samples the curves on [0, 0.5).
    float t = 0;
    while (t < time) {
        sb::Vec3 o{camShakeX.evaluate(t) * scale, camShakeY.evaluate(t) * scale, camShakeZ.evaluate(t) * scale};
        if (randomize) o = sb::Vec3::scale(o, r);
        object().setLocalPosition(o);
        t += world().time().deltaTime / time;
        co_await sb::nextFrame();
    }
    object().setLocalPosition({});
}
