/*
 * Keeps the list of playing voices for a world and drives an AudioOutput from it. Sources start
 * and stop voices at any time; a frame-start hook then moves positions on by real time and ends
 * finished voices, and a render hook sends fresh gains, directions and loop flags to the output.
 * Voice positions are counted here rather than read back from the output, so playing state does
 * not depend on a device. Listeners register themselves, and the latest active one sets the point
 * that positional sounds are heard from.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/phase_clock.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"

namespace sb {

namespace {

AudioOutputKind defaultKind = AudioOutputKind::Null;
// A machine without a sound device stays without one: ask once per run.
bool deviceMissing = false;
// More voices than this and the oldest one-shot gives way.
constexpr size_t kMaxVoices = 128;
constexpr int kCaptureRate = 48000;

}  // namespace

void setDefaultAudioOutput(AudioOutputKind kind) { defaultKind = kind; }
AudioOutputKind defaultAudioOutput() { return defaultKind; }

AudioSystem& AudioSystem::of(World& world) {
    if (auto* s = world.service<AudioSystem>()) return *s;
    return install(world, defaultKind);
}

AudioSystem& AudioSystem::install(World& world, AudioOutputKind kind) {
    if (auto* s = world.service<AudioSystem>()) return *s;
    return world.setService(std::make_unique<AudioSystem>(world, kind));
}

// Tries the requested output and falls back to the null output, so output_ is set once this is
// done and the other methods use it without a check.
AudioSystem::AudioSystem(World& world, AudioOutputKind kind) : world_(world), kind_(kind) {
    std::string error;
    if (kind == AudioOutputKind::Device) {
        if (!deviceMissing) output_ = makeDeviceOutput(error);
        if (!output_) {
            if (!deviceMissing) log("audio: no sound device, running silent");
            deviceMissing = true;
        }
    } else if (kind == AudioOutputKind::Capture) {
        output_ = makeCaptureOutput(kCaptureRate, error);
        if (!output_) logError("audio: cannot capture (", error, "); playing on the null output");
    }
    if (!output_) {
        output_ = makeNullOutput();
        kind_ = AudioOutputKind::Null;
    }
    groups_["Music"] = 1;
    groups_["SFX"] = 1;
    world_.countHooksAs(this, FramePhase::Audio);
    world_.addHook(Phase::FrameStart, [this] { advance(); }, this);
    world_.addHook(Phase::Render, [this] { sync(); }, this);
}

AudioSystem::~AudioSystem() {
    // The hooks capture this, so they have to go before the object does.
    world_.removeHooks(this);
    for (auto& v : voices_) output_->stop(v.handle);
}

void AudioSystem::setVolume(float volume) {
    volume_ = clamp01(volume);
    output_->setMasterGain(volume_);
}

void AudioSystem::setPaused(bool paused) {
    paused_ = paused;
    output_->setPaused(paused);
}

void AudioSystem::setGroupVolume(std::string_view group, float volume) { groups_[std::string(group)] = clamp01(volume); }

float AudioSystem::groupVolume(std::string_view group) const {
    auto it = groups_.find(std::string(group));
    return it == groups_.end() ? 1.0f : it->second;
}

bool AudioSystem::hasGroup(std::string_view group) const { return groups_.count(std::string(group)) != 0; }

AudioListener* AudioSystem::listener() const {
    // Searched from the back because addListener() appends: a disabled or destroyed newest
    // listener gives way to the one enabled before it.
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
        if (AudioListener* l = it->get(); l && l->isActiveAndEnabled()) return l;
    return nullptr;
}

std::vector<float> AudioSystem::takeCaptured() { return output_->takeCaptured(); }
int AudioSystem::captureRate() const { return output_->captureRate(); }

void AudioSystem::startVoice(AudioSource& s, std::shared_ptr<const AudioClip> clip, float volumeScale, bool oneShot) {
    // Returns before the main voice is stopped, so a null or empty clip leaves it playing. It also
    // guarantees a length above 0 for the fmod in advance().
    if (!clip || clip->frameCount() == 0) return;
    if (!oneShot) stopVoices(s, true);
    if (voices_.size() >= kMaxVoices) {
        // Orders one-shots before main voices, then by age: with a main voice of serial 3 and
        // one-shots 7 and 9, 7 is stopped. A main voice goes only when there are no one-shots.
        auto oldest = std::min_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
            if (a.oneShot != b.oneShot) return a.oneShot;
            return a.serial < b.serial;
        });
        stopAt(size_t(oldest - voices_.begin()));
    }
    Voice v;
    v.source = &s;
    v.clip = std::move(clip);
    v.volumeScale = std::max(volumeScale, 0.0f);
    v.oneShot = oneShot;
    v.serial = nextSerial_++;
    // A handle of -1 still makes a voice, so its position and isPlaying() work although nothing is
    // heard.
    v.handle = output_->start(v.clip, paramsFor(v, s), 0);
    if (started_.size() < kMaxStartedListed)
        // Clips read straight from a file carry its name; the resource path reads alike everywhere.
        started_.push_back({v.clip->path().starts_with('/') ? Resources::pathOf(v.clip->path()) : v.clip->path(),
                            world_.time().time, world_.time().realtimeSinceStartup});
    else
        ++startedNotListed_;
    voices_.push_back(std::move(v));
}

void AudioSystem::stopVoices(const AudioSource& s, bool mainOnly) {
    // Goes backwards because stopAt() fills the gap with the last voice, which this loop has
    // already looked at.
    for (size_t i = voices_.size(); i-- > 0;)
        if (voices_[i].source == &s && (!mainOnly || !voices_[i].oneShot)) stopAt(i);
}

bool AudioSystem::isPlaying(const AudioSource& s) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &s; });
}

double AudioSystem::mainPosition(const AudioSource& s) const {
    for (const auto& v : voices_)
        if (v.source == &s && !v.oneShot) return v.position;
    return 0;
}

std::vector<std::shared_ptr<const AudioClip>> AudioSystem::clipsOf(const AudioSource& s) const {
    std::vector<const Voice*> mine;
    for (const auto& v : voices_)
        if (v.source == &s) mine.push_back(&v);
    // stopAt() reorders voices_; the serial keeps the starting order.
    std::sort(mine.begin(), mine.end(), [](const Voice* a, const Voice* b) { return a->serial < b->serial; });
    std::vector<std::shared_ptr<const AudioClip>> out;
    for (const Voice* v : mine) out.push_back(v->clip);
    return out;
}

void AudioSystem::addListener(AudioListener& l) {
    // Removing first avoids duplicates and moves a listener that is enabled again to the end,
    // where listener() looks first.
    removeListener(l);
    listeners_.emplace_back(&l);
}

void AudioSystem::removeListener(AudioListener& l) {
    std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return !r || r == &l; });
}

// Moves the last voice into the gap instead of shifting the rest, so indexes and order do not
// survive the call.
void AudioSystem::stopAt(size_t index) {
    output_->stop(voices_[index].handle);
    voices_[index] = std::move(voices_.back());
    voices_.pop_back();
}

void AudioSystem::advance() {
    double dt = world_.time().unscaledDeltaTime;
    // While paused neither the output nor the positions move, which keeps the two in step.
    if (paused_ || dt <= 0) return;
    output_->advance(dt);
    for (size_t i = voices_.size(); i-- > 0;) {
        Voice& v = voices_[i];
        AudioSource* s = v.source.get();
        // The source object is gone, so nothing could update or stop this voice later.
        if (!s) {
            stopAt(i);
            continue;
        }
        v.position += dt;
        double length = v.clip->lengthSeconds();
        if (v.position < length) continue;
        // The loop flag is read now, so clearing it lets the current pass finish. Wrapping keeps
        // the overshoot: 2.04 s into a 2 s clip becomes 0.04 s, and fmod also covers a frame
        // longer than the clip.
        if (!v.oneShot && s->loop)
            v.position = std::fmod(v.position, length);
        else
            stopAt(i);
    }
}

void AudioSystem::sync() {
    for (size_t i = voices_.size(); i-- > 0;) {
        AudioSource* s = voices_[i].source.get();
        if (!s || !s->isActiveAndEnabled()) {
            stopAt(i);
            continue;
        }
        output_->update(voices_[i].handle, paramsFor(voices_[i], *s));
    }
}

float AudioSystem::groupGain(const AudioSource& s) {
    if (s.mixerGroup.empty()) return 1;
    auto it = groups_.find(s.mixerGroup);
    if (it != groups_.end()) return it->second;
    // Reported once per name; this runs for each voice on each frame and would otherwise flood the
    // log.
    if (std::find(reportedGroups_.begin(), reportedGroups_.end(), s.mixerGroup) == reportedGroups_.end()) {
        reportedGroups_.push_back(s.mixerGroup);
        logError("audio: no mixer group named '", s.mixerGroup, "' (audio source on '", s.object().path(),
                 "'); it plays at full group volume");
    }
    return 1;
}

VoiceParams AudioSystem::paramsFor(const Voice& v, const AudioSource& s) {
    VoiceParams p;
    p.loop = !v.oneShot && s.loop;
    // The listener volume is left out, as setVolume() gives it to the output as master gain. A
    // volume of 0.5 in a group at 0.8 gives 0.4.
    p.gain = clamp01(s.volume) * v.volumeScale * groupGain(s);
    float blend = clamp01(s.spatialBlend);
    if (blend <= 0) return p;

    const AudioListener* l = listener();
    // Without a listener, sounds are heard from the world origin along the world axes.
    Vec3 from = l ? l->object().position() : Vec3::zero();
    Vec3 offset = s.object().position() - from;
    float distance = offset.length();
    // The floor prevents a division by zero, and maxD is never below minD, so attenuation stays at
    // 1 or less.
    float minD = std::max(s.minDistance, 1e-3f);
    float maxD = std::max(s.maxDistance, minD);
    // Inverse distance beyond the minimum distance, as a point source falls off.
    float attenuation = distance <= minD ? 1.0f : minD / std::min(distance, maxD);
    // With minDistance 1 and distance 4, attenuation is 0.25; a blend of 0.5 makes the factor
    // 0.625. Beyond maxDistance it stays constant.
    p.gain *= lerp(1.0f, attenuation, blend);
    // A source on top of the listener has no usable direction, so the default, straight ahead,
    // stays.
    if (distance > 1e-4f) {
        Vec3 local = (l ? l->object().inverseTransformDirection(offset) : offset).normalized();
        Vec3 dir = Vec3::forward() * (1 - blend) + local * blend;
        // At a blend of 0.5, a local direction opposite to forward cancels it out, and a vector
        // that short cannot be normalized.
        if (dir.length() > 1e-4f) p.direction = dir.normalized();
    }
    return p;
}

}  // namespace sb
