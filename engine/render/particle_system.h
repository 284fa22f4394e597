#pragma once
// Particle effects (hits, blocks, dust): bursts and a steady rate, each particle flying
// from the object along its forward within a cone, falling with gravity and fading
// through its colour over life. Particles live in world space, so moving the emitter
// leaves the ones already out behind.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/drawable.h"
#include "engine/render/material.h"

namespace sb {

enum class StopAction { None, Disable, Destroy };
std::span<const EnumEntry> enumNames(StopAction*);

struct ParticleBurst {
    float time = 0;   // s after play
    int count = 10;

    template <class Visit> void fields(Visit& v) {
        v("time", time);
        v("count", count);
    }
};

struct Particle {
    Vec3 position;    // world
    Vec3 velocity;    // units per second
    float age = 0;    // s
    float lifetime = 1;
    float size = 1;   // units
    Color color;      // at birth
};

class ParticleSystem : public Drawable {
public:
    float duration = 1;            // s of one cycle
    bool looping = false;
    bool playOnAwake = true;
    float startLifetime = 0.6f;    // s
    float startSpeed = 4;          // units per second
    float startSpeedRandom = 0.5f; // fraction of startSpeed added or taken at random
    float startSize = 0.25f;       // units
    Color startColor = Color::white();
    float gravityModifier = 0;     // times 9.81 units per second squared, downwards
    float emissionRate = 0;        // particles per second while playing
    std::vector<ParticleBurst> bursts = {ParticleBurst{}};
    float coneAngle = 30;          // degrees around forward
    Vec3 emitBox;                  // units, in the object's axes: born anywhere in it (zero: at the object)
    int maxParticles = 200;
    bool colorOverLifetime = true;
    Color endColor = {1, 1, 1, 0}; // multiplies startColor at the end of life
    float endSize = 1;             // size multiplier at the end of life
    StopAction stopAction = StopAction::None;
    AssetRef<Texture> texture;     // none: a soft round spot

    template <class Visit> void fields(Visit& v) {
        v("duration", duration);
        v("looping", looping);
        v("playOnAwake", playOnAwake);
        v("startLifetime", startLifetime);
        v("startSpeed", startSpeed);
        v("startSpeedRandom", startSpeedRandom);
        v("startSize", startSize);
        v("startColor", startColor);
        v("gravityModifier", gravityModifier);
        v("emissionRate", emissionRate);
        v("bursts", bursts);
        v("coneAngle", coneAngle);
        v("emitBox", emitBox);
        v("maxParticles", maxParticles);
        v("colorOverLifetime", colorOverLifetime);
        v("endColor", endColor);
        v("endSize", endSize);
        v("stopAction", stopAction);
        v("texture", texture);
    }

    void play();
    // Stops emitting; particles already out live on unless `clear`.
    void stop(bool clear = false);
    void emit(int count);
    bool isPlaying() const { return playing_; }
    // Playing or with particles still out.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    size_t particleCount() const { return particles_.size(); }
    std::span<const Particle> particles() const { return particles_; }
    // Size and colour of a particle now.
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    float random01();
    float amount() const;

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool played_ = false;
    bool finished_ = false;
    float playTime_ = 0;
    float emitDebt_ = 0;
    size_t nextBurst_ = 0;
    uint64_t rng_ = 0;
};

}  // namespace sb
