/*
 * Simulates a particle effect: play() restarts the clock, and update() moves the living particles,
 * removes the expired ones, then emits what the bursts and the steady rate owe for the frame. Both
 * go through emit(), which sends particles out inside a cone around the object's local +z and
 * reads the object's placement only at that moment. Once a played effect has died out, its stop
 * action runs once.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace sb {

[[maybe_unused]] static const auto particleSystemType = registerComponent<ParticleSystem>("ParticleSystem");

std::span<const EnumEntry> enumNames(StopAction*) {
    static constexpr EnumEntry e[] = {{"None", int(StopAction::None)},
                                      {"Disable", int(StopAction::Disable)},
                                      {"Destroy", int(StopAction::Destroy)}};
    return e;
}

namespace {
// Effects draw their own random numbers, so how many particles a quality preset
// emits never shifts the game's random sequence.
uint64_t nextSeed = 0x9e3779b97f4a7c15ull;
}  // namespace

float ParticleSystem::random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return float(rng_ >> 40) / float(1ull << 24);
}

float ParticleSystem::amount() const {
    Renderer* r = world().service<Renderer>();
    return r ? r->preset().particleAmount : 1.0f;
}

void ParticleSystem::awake() {
    nextSeed += 0x9e3779b97f4a7c15ull;
    // A xorshift generator that starts at 0 stays at 0 for ever; setting the low bit rules that
    // out.
    rng_ = nextSeed | 1;
    if (playOnAwake) play();
}

void ParticleSystem::onEnable() { Renderer::of(world()).add(this); }
void ParticleSystem::onDisable() {
    if (Renderer* r = world().service<Renderer>()) r->remove(this);
}

void ParticleSystem::play() {
    playing_ = true;
    played_ = true;
    finished_ = false;
    playTime_ = 0;
    emitDebt_ = 0;
    nextBurst_ = 0;
    // update() stops at the first burst not yet due, so an early one listed after a later one
    // would be held up.
    std::stable_sort(bursts.begin(), bursts.end(), [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::emit(int count) {
    Vec3 origin = object().position();
    Quat rot = object().rotation();
    float cone = std::tan(clamp(coneAngle, 0.0f, 89.0f) * kDegToRad);
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        // A direction inside the cone, evenly over its cross-section.
        float a = random01() * 2 * kPi, r = std::sqrt(random01()) * cone;
        Vec3 dir = rot * Vec3(std::cos(a) * r, std::sin(a) * r, 1).normalized();
        float speed = startSpeed * (1 + startSpeedRandom * (random01() * 2 - 1));
        Vec3 at = origin;
        // Drawn only for a box, so a point emitter's random sequence stays as it was.
        if (emitBox != Vec3{})
            at += rot * Vec3(emitBox.x * (random01() - 0.5f), emitBox.y * (random01() - 0.5f), emitBox.z * (random01() - 0.5f));
        // The floor on the lifetime keeps age / lifetime in colorOf() and sizeOf() from dividing
        // by zero.
        particles_.push_back({at, dir * speed, 0, std::max(0.001f, startLifetime), startSize, startColor});
    }
}

Color ParticleSystem::colorOf(const Particle& p) const {
    if (!colorOverLifetime) return p.color;
    return p.color * Color::lerp(Color::white(), endColor, p.age / p.lifetime);
}

float ParticleSystem::sizeOf(const Particle& p) const {
    return p.size * lerpUnclamped(1, endSize, clamp01(p.age / p.lifetime));
}

void ParticleSystem::update() {
    float dt = time().deltaTime;
    Vec3 g = Vec3::down() * (9.81f * gravityModifier);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (playing_) {
        float before = playTime_;
        playTime_ += dt;
        float k = amount();
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= playTime_) {
            int n = bursts[nextBurst_].count;
            // The preset may thin a burst but not lose it: 3 particles at an amount of 0.1 round
            // to 0 and become 1. A count of 0 still emits none.
            emit(n > 0 ? std::max(1, int(std::lround(float(n) * k))) : 0);
            ++nextBurst_;
        }
        // Only time inside the duration counts: a step from 0.9 to 1.2 with a duration of 1 gives
        // 0.1.
        float span = std::min(playTime_, duration) - std::min(before, duration);
        emitDebt_ += std::max(0.0f, span) * emissionRate * k;
        // The fraction is carried to the next frame: a debt of 2.7 emits 2 and leaves 0.7, so a
        // low rate still emits at a high frame rate.
        int whole = int(emitDebt_);
        emitDebt_ -= float(whole);
        emit(whole);
        if (playTime_ >= duration) {
            if (looping) {
                // Subtracting instead of zeroing keeps the overshoot, so the loop's timing does
                // not drift.
                playTime_ -= duration;
                nextBurst_ = 0;
            } else {
                playing_ = false;
            }
        }
    }
    // Only an effect that has played is done; one waiting to be played stays.
    if (played_ && !isAlive() && !finished_) {
        // Keeps the stop action from running again on later updates; play() clears it.
        finished_ = true;
        if (stopAction == StopAction::Destroy) world().destroy(&object());
        else if (stopAction == StopAction::Disable) object().setActive(false);
    }
}

}  // namespace sb
