/*
 * Finds sounds by name in AudioList and starts them plainly, at a position or as music. awake
 * comes first: it registers the player, finds the shared source and reads the volume factors.
 * Plain and positioned plays pick a clip, start it and announce it on an event shared by the whole
 * world. Music is not announced, but its sources are remembered so that setVolumeFactors can
 * change them while they play. A name may have several entries, and the loops go through all of
 * them unless a repeat guard stops one.
 */
#include "game/audio/audio_player.h"

#include <filesystem>
#include <memory>

#include "engine/core/asset_loaders.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/required_content.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/audio/global_audio_player.h"
#include "game/audio/time_to_live.h"
#include "game/frame/game_settings.h"

[[maybe_unused]] static const auto audioPlayerType = sb::registerComponent<AudioPlayer>("AudioPlayer");

namespace {

// The generated sound table (tools/make_sounds) that the sound player's template
// copies; it names its sounds by file, so it is checked as a table of its own.
struct SoundTableEntry {
    std::string name;
    float volume = 1;
    float MinTimeBetweenCall = 0;
    bool loop = false;
    std::vector<std::string> clip;  // files under the content folder

    template <class Visit> void fields(Visit& v) {
        v("name", name);
        v("volume", volume);
        v("MinTimeBetweenCall", MinTimeBetweenCall);
        v("loop", loop);
        v("clip", clip);
        // Stops at the first missing file, so an entry is rejected once however many of its files
        // are absent.
        for (const auto& file : clip)
            if (!std::filesystem::is_regular_file(sb::contentDir() + "/" + file)) {
                v.reject("clip", "sound files that exist");
                break;
            }
    }
};

struct SoundTable {
    std::vector<SoundTableEntry> AudioList;
    template <class Visit> void fields(Visit& v) { v("AudioList", AudioList); }
};
// Exists for the call that initializes it; the value itself is not read.
[[maybe_unused]] const bool soundTableRequired = sb::requireSettingsFile<SoundTable>("sounds/sounds.json");

std::shared_ptr<sb::AudioClip> pickClip(const AudioItem& item) {
    if (item.clip.empty()) return nullptr;
    // Passes the size and not the last index, so it relies on range leaving out its upper end:
    // three clips give 0, 1 or 2.
    return item.clip[size_t(sb::Random::range(0, int(item.clip.size())))].shared();
}

constexpr float kPositionedMinDistance = 4;  // units of full volume around a positioned sound

}  // namespace

void AudioPlayer::awake() {
    // The latest player to wake replaces any earlier one as the target of global plays.
    GlobalAudioPlayer::of(world()).audioPlayer = this;
    source = get<sb::AudioSource>();
    if (!source) sb::logError("AudioPlayer on '", object().path(), "': no AudioSource on its object; plain sounds stay silent");
    // If no settings load, both factors keep the values they already had, 1 by default.
    if (auto settings = GameSettings::Load()) {
        musicVolume = settings->MusicVolume;
        sfxVolume = settings->SFXVolume;
    }
    for (size_t i = 0; i < AudioList.size(); ++i)
        if (AudioList[i].clip.empty())
            sb::logError("AudioPlayer on '", object().path(), "': AudioList/", i, " '", AudioList[i].name, "' has no clip");
}

namespace {
struct SoundPlayed {
    sb::Event<std::string, float> event;
};
}  // namespace

sb::Event<std::string, float>& AudioPlayer::onPlayed(sb::World& world) {
    if (auto* s = world.service<SoundPlayed>()) return s->event;
    return world.setService(std::make_unique<SoundPlayed>()).event;
}

void AudioPlayer::announce(const std::string& name, const std::shared_ptr<sb::AudioClip>& clip) {
    // Looks the event up without creating it, so a world where nobody asked for it does no work
    // here. A null clip is announced with length 0.
    auto* played = world().service<SoundPlayed>();
    if (played && played->event.hasSubscribers()) played->event.raise(name, clip ? clip->length() : 0.0f);
}

void AudioPlayer::playSFX(const std::string& name) {
    bool found = false;
    for (const AudioItem& item : AudioList) {
        if (item.name != name) continue;
        found = true;
        // found is already set, so a missing source is not reported as an unknown name.
        if (!source) continue;
        std::shared_ptr<sb::AudioClip> clip = pickClip(item);
        source->playOneShot(clip);
        announce(name, clip);
        // An entry of 0.8 with a factor of 0.5 sets 0.4, which stays on the shared source until
        // the next plain play.
        source->volume = item.volume * sfxVolume;
        source->loop = item.loop;
    }
    if (!found) sb::log("no sfx found with name: ", name);
}

void AudioPlayer::playSFXAtPosition(const std::string& name, sb::Vec3 worldPosition) {
    playSFXAtPosition(name, worldPosition, object().root());
}

void AudioPlayer::playSFXAtPosition(const std::string& name, sb::Vec3 worldPosition, sb::SceneObject* parent) {
    bool found = false;
    double now = world().time().time;
    for (AudioItem& item : AudioList) {
        if (item.name != name) continue;
        found = true;
        // With a gap of 0.5 and the last play at 10.0, a call at 10.3 returns and one at 10.6
        // plays. The return also skips later entries of the name, while earlier ones have already
        // started.
        if (now - double(item.lastTimePlayed) < double(item.MinTimeBetweenCall)) return;
        item.lastTimePlayed = float(now);
        std::shared_ptr<sb::AudioClip> clip = pickClip(item);

        // Built whole, so the source starts with all its settings.
        sb::World::BuildScope build(world());
        sb::SceneObject* sound = world().create(name, parent);
        sound->setPosition(worldPosition);
        auto* s = sound->add<sb::AudioSource>();
        s->clip = clip;
        s->spatialBlend = 1;
        s->minDistance = kPositionedMinDistance;
        s->volume = item.volume * sfxVolume;
        // Uses the shared source's mixer group, so positioned sounds are mixed along with plain
        // ones; without a source the group is empty.
        s->mixerGroup = source ? source->mixerGroup : std::string();
        s->loop = item.loop;
        s->play();
        announce(name, clip);
        // A looping positioned sound lives until its parent or the scene goes.
        if (!item.loop && clip) sound->add<TimeToLive>()->LifeTime = clip->length();
    }
    if (!found) sb::log("no sfx found with name: ", name);
}

void AudioPlayer::playMusic(const std::string& name) {
    sb::SceneObject* music = world().create("Music");
    auto* s = music->add<sb::AudioSource>();
    s->mixerGroup = "Music";
    for (const AudioItem& item : AudioList) {
        if (item.name != name) continue;
        // Music takes the first variation, not a random one.
        s->clip = item.clip.empty() ? sb::AssetRef<sb::AudioClip>() : item.clip.front();
        s->loop = true;
        s->volume = item.volume * musicVolume;
        s->play();
        // Stores the entry's own volume and not the product, so a new factor applies exactly: 0.6
        // at factor 0.5 plays at 0.3, and factor 1 brings back 0.6.
        music_.push_back({s, item.volume});
    }
}

void AudioPlayer::setVolumeFactors(float music, float sfx) {
    musicVolume = music;
    sfxVolume = sfx;
    // Sources that have gone are dropped first, because the loop below uses each one without a
    // check.
    std::erase_if(music_, [](const PlayingMusic& m) { return !m.source; });
    for (PlayingMusic& m : music_) m.source->volume = m.volume * musicVolume;
}
