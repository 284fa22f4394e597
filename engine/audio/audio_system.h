#pragma once
// The audio of one world: voices of every audio source, mixer groups, the listener's
// volume and pause switch, and the output they play on.
//
// Voices run on real time: the time scale neither stops them nor changes their pitch;
// only the pause switch does. Playing state and clip positions are kept here, so they
// stay right on the null output (headless runs, CI) as on a sound device.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace sb {

class World;
class AudioSource;
class AudioListener;
class AudioOutput;
struct VoiceParams;

enum class AudioOutputKind {
    Null,     // nothing is heard; state and clocks still run
    Device,   // the default sound device; the null output when there is none
    Capture,  // mixed in memory on each frame (tests check what was heard)
};

// The output of audio systems made on demand (AudioSystem::of). Null unless the app
// asks for the device.
void setDefaultAudioOutput(AudioOutputKind kind);
AudioOutputKind defaultAudioOutput();

class AudioSystem {
public:
    // The world's audio system, made with the default output on first use.
    static AudioSystem& of(World& world);
    // Makes the world's audio system with this output; answers the existing one if
    // there is one already.
    static AudioSystem& install(World& world, AudioOutputKind kind);

    AudioSystem(World& world, AudioOutputKind kind);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // What it really plays on (Null after a device that could not be opened).
    AudioOutputKind outputKind() const { return kind_; }

    // The listener's volume, 0 to 1, over everything.
    void setVolume(float volume);
    float volume() const { return volume_; }
    // Pauses every voice, including ones started while paused, until switched back.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // Mixer groups by name; "Music" and "SFX" exist from the start. Volumes 0 to 1.
    void setGroupVolume(std::string_view group, float volume);  // makes the group when new
    float groupVolume(std::string_view group) const;            // 1 for an unknown group
    bool hasGroup(std::string_view group) const;

    // Every clip started this run, in order (the state dump lists them), up to
    // kMaxStartedListed; later ones are only counted.
    struct StartedSound {
        std::string name;       // the clip's resource path
        double time = 0;        // game time, s
        double realtime = 0;    // real time since start-up, s
        template <class Visit> void fields(Visit& v) {
            float t = float(time), r = float(realtime);
            v("name", name);
            v("time", t);
            v("realtime", r);
        }
    };
    static constexpr size_t kMaxStartedListed = 10000;
    const std::vector<StartedSound>& started() const { return started_; }
    long startedNotListed() const { return startedNotListed_; }

    // The listener the mix is heard from: the last enabled one still active.
    AudioListener* listener() const;
    int voiceCount() const { return int(voices_.size()); }

    // Capture output only: stereo interleaved float frames heard since the last call.
    std::vector<float> takeCaptured();
    int captureRate() const;

private:
    friend class AudioSource;
    friend class AudioListener;

    struct Voice {
        Ref<AudioSource> source;
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // s into the clip
        float volumeScale = 1;
        bool oneShot = false;
        int handle = -1;
        uint64_t serial = 0;
    };

    void startVoice(AudioSource& s, std::shared_ptr<const AudioClip> clip, float volumeScale, bool oneShot);
    void stopVoices(const AudioSource& s, bool mainOnly);
    bool isPlaying(const AudioSource& s) const;
    double mainPosition(const AudioSource& s) const;
    std::vector<std::shared_ptr<const AudioClip>> clipsOf(const AudioSource& s) const;
    void addListener(AudioListener& l);
    void removeListener(AudioListener& l);

    void advance();  // frame start: real time passes
    void sync();     // before rendering: positions, volumes, loop flags
    VoiceParams paramsFor(const Voice& v, const AudioSource& s);
    void stopAt(size_t index);
    float groupGain(const AudioSource& s);

    World& world_;
    AudioOutputKind kind_;
    std::unique_ptr<AudioOutput> output_;
    float volume_ = 1;
    bool paused_ = false;
    std::unordered_map<std::string, float> groups_;
    std::vector<std::string> reportedGroups_;
    std::vector<Voice> voices_;
    std::vector<Ref<AudioListener>> listeners_;
    uint64_t nextSerial_ = 1;
    std::vector<StartedSound> started_;
    long startedNotListed_ = 0;
};

}  // namespace sb
