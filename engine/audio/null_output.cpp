#include "engine/audio/audio_output.h"

namespace sb {

namespace {
// Renders nothing: the audio system's own clocks carry the playing state.
class NullOutput final : public AudioOutput {
public:
    int start(const std::shared_ptr<const AudioClip>&, const VoiceParams&, double) override { return -1; }
    void update(int, const VoiceParams&) override {}
    void stop(int) override {}
    void setMasterGain(float) override {}
    void setPaused(bool) override {}
    void advance(double) override {}
};
}  // namespace

std::unique_ptr<AudioOutput> makeNullOutput() { return std::make_unique<NullOutput>(); }

}  // namespace sb
