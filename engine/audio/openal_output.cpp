// OpenAL Soft behind the AudioOutput interface. OpenAL types live only in this file.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <unordered_map>

#include "engine/audio/audio_output.h"
#include "engine/core/log.h"

namespace sb {

namespace {

// Enough for every one-shot of a busy fight; OpenAL Soft's own default limit is 256.
constexpr int kMaxSources = 128;
// Tests read the capture now and then; older audio beyond this may be dropped, frames.
constexpr size_t kMaxCaptureFrames = 48000 * 60;

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// OpenAL Soft and the ALSA library it loads print their own diagnostics on stderr
// (nine lines on a machine without a sound card); the audio system says it in one.
// Before the first OpenAL call, which reads the log level once.
void quietSoundLibraries() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("ALSOFT_LOGLEVEL", "0", 0);  // one set by hand is kept
    // ALSA's error handler, reached at run time so neither its headers nor a link to it
    // are needed. The handle stays open: OpenAL's own load of ALSA is then this same
    // instance, with the handler in place.
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY)) {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&ignoreAlsaError);
    }
}

class OpenALOutput final : public AudioOutput {
public:
    ~OpenALOutput() override {
        if (!context_) return;
        current();
        for (auto& s : slots_) {
            alSourceStop(s.source);
            alSourcei(s.source, AL_BUFFER, 0);
            alDeleteSources(1, &s.source);
        }
        for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    bool open(bool loopback, int rate, std::string& error) {
        quietSoundLibraries();
        loopback_ = loopback;
        if (loopback) {
            if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
                error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
                return false;
            }
            auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
            device_ = openLoopback ? openLoopback(nullptr) : nullptr;
            if (!device_ || !render_) {
                error = "cannot open an OpenAL loopback device";
                return false;
            }
            rate_ = rate;
            ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                              ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, 0};
            context_ = alcCreateContext(device_, attrs);
        } else {
            device_ = alcOpenDevice(nullptr);
            if (!device_) {
                error = "cannot open the default sound device";
                return false;
            }
            ALCint attrs[] = {ALC_HRTF_SOFT, ALC_FALSE, 0};
            context_ = alcCreateContext(device_, attrs);
            if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
                pause_ = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device_, "alcDevicePauseSOFT"));
                resume_ = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
            }
        }
        if (!context_) {
            error = "cannot create an OpenAL context";
            alcCloseDevice(device_);
            device_ = nullptr;
            return false;
        }
        current();
        // Distance and panning are worked out by the audio system; OpenAL only mixes.
        alDistanceModel(AL_NONE);
        return true;
    }

    int start(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p, double offset) override {
        if (!clip || clip->frameCount() == 0) return -1;
        current();
        alGetError();  // start from a clean error state
        ALuint buffer = bufferFor(clip);
        if (!buffer) return -1;
        int handle = freeSlot();
        if (handle < 0) return -1;
        Slot& s = slots_[size_t(handle)];
        s.used = true;
        alSourcei(s.source, AL_BUFFER, ALint(buffer));
        alSourcei(s.source, AL_SOURCE_RELATIVE, AL_TRUE);
        apply(s.source, p);
        if (offset > 0) alSourcef(s.source, AL_SEC_OFFSET, float(offset));
        alSourcePlay(s.source);
        if (alGetError() != AL_NO_ERROR) {
            alSourcei(s.source, AL_BUFFER, 0);
            s.used = false;
            return -1;
        }
        return handle;
    }

    void update(int handle, const VoiceParams& p) override {
        if (handle < 0 || size_t(handle) >= slots_.size() || !slots_[size_t(handle)].used) return;
        current();
        apply(slots_[size_t(handle)].source, p);
    }

    void stop(int handle) override {
        if (handle < 0 || size_t(handle) >= slots_.size() || !slots_[size_t(handle)].used) return;
        current();
        Slot& s = slots_[size_t(handle)];
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, 0);
        s.used = false;
    }

    void setMasterGain(float gain) override {
        current();
        alListenerf(AL_GAIN, gain);
    }

    void setPaused(bool paused) override {
        if (loopback_) return;  // a loopback device only advances when rendered
        if (paused && pause_) pause_(device_);
        if (!paused && resume_) resume_(device_);
    }

    void advance(double seconds) override {
        current();
        dropUnusedBuffers();
        if (!loopback_ || seconds <= 0) return;
        pendingFrames_ += seconds * rate_;
        auto frames = size_t(std::floor(pendingFrames_));
        pendingFrames_ -= double(frames);
        size_t at = captured_.size();
        captured_.resize(at + frames * 2);
        render_(device_, captured_.data() + at, ALCsizei(frames));
        // Trimmed in large steps, so an unread capture costs little per frame.
        if (captured_.size() > kMaxCaptureFrames * 4)
            captured_.erase(captured_.begin(), captured_.end() - ptrdiff_t(kMaxCaptureFrames * 2));
    }

    std::vector<float> takeCaptured() override { return std::exchange(captured_, {}); }
    int captureRate() const override { return loopback_ ? rate_ : 0; }

private:
    struct Slot {
        ALuint source = 0;
        bool used = false;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    void current() {
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    }

    static void apply(ALuint source, const VoiceParams& p) {
        alSourcef(source, AL_GAIN, p.gain);
        // OpenAL is right-handed and looks down -z.
        alSource3f(source, AL_POSITION, p.direction.x, p.direction.y, -p.direction.z);
        alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    }

    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers_.find(clip->id());
        if (it != buffers_.end()) return it->second.buffer;
        ALuint b = 0;
        alGenBuffers(1, &b);
        if (alGetError() != AL_NO_ERROR) return 0;
        const auto& s = clip->samples();
        alBufferData(b, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.data(),
                     ALsizei(s.size() * sizeof(int16_t)), clip->sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b);
            return 0;
        }
        buffers_[clip->id()] = {clip, b};
        return b;
    }

    // A clip nobody holds any more cannot be playing: its voices hold it.
    void dropUnusedBuffers() {
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    int freeSlot() {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (!slots_[i].used) return int(i);
        if (slots_.size() >= size_t(kMaxSources)) return -1;
        Slot s;
        alGenSources(1, &s.source);
        if (alGetError() != AL_NO_ERROR) return -1;
        slots_.push_back(s);
        return int(slots_.size() - 1);
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool loopback_ = false;
    int rate_ = 0;
    double pendingFrames_ = 0;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    LPALCDEVICEPAUSESOFT pause_ = nullptr;
    LPALCDEVICERESUMESOFT resume_ = nullptr;
    std::vector<Slot> slots_;
    std::unordered_map<uint64_t, Buffer> buffers_;
    std::vector<float> captured_;
};

}  // namespace

std::unique_ptr<AudioOutput> makeDeviceOutput(std::string& error) {
    auto out = std::make_unique<OpenALOutput>();
    if (!out->open(false, 0, error)) return nullptr;
    return out;
}

std::unique_ptr<AudioOutput> makeCaptureOutput(int sampleRate, std::string& error) {
    auto out = std::make_unique<OpenALOutput>();
    if (!out->open(true, sampleRate, error)) return nullptr;
    return out;
}

}  // namespace sb
