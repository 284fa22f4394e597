// What the audio shows in the state dump: the listener's volume and pause switch, and
// every sound started this run.
#include "engine/audio/audio_system.h"
#include "engine/core/state_dump.h"
#include "engine/core/world.h"

namespace sb {

[[maybe_unused]] static const bool dumpsAudio = [] {
    addStateDumpSection("audioListener", [](World& world, FieldVisitor& v) {
        auto* audio = world.service<AudioSystem>();
        if (!audio) return;
        float volume = audio->volume();
        bool paused = audio->paused();
        v("volume", volume);
        v("paused", paused);
    });
    addStateDumpSection("sounds", [](World& world, FieldVisitor& v) {
        auto* audio = world.service<AudioSystem>();
        if (!audio) return;
        auto started = audio->started();
        int notListed = int(audio->startedNotListed());
        v("started", started);
        v("notListed", notListed);
    });
    return true;
}();

}  // namespace sb
