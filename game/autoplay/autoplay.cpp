/*
 * Plays the game as an input source: each poll reads the world into a BotView, lets the brain
 * decide and has the hands turn the decision into input. The same poll watches end screens come
 * and go, to log results and count levels down. After the last level it idles briefly and then
 * quits. startAutoplay checks the mode name first, so a bad one sets the error text and leaves the
 * input untouched.
 */
#include "game/autoplay/autoplay.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/active_device.h"
#include "engine/input/input.h"
#include "game/autoplay/bot_brain.h"
#include "game/autoplay/bot_hands.h"
#include "game/frame/global_game_settings.h"

namespace {

// s the last end screen stays up before the bot closes the game: the coins count up in one.
constexpr double kLastScreenTime = 2.5;

class Autoplay : public sb::InputSource {
public:
    Autoplay(sb::World& world, AutoplayMode mode, int levels, sb::InputDevice device)
        : world_(world), brain_(mode, levels > 1), hands_(BotHands::forDevice(device)), levelsLeft_(levels) {}

    void poll(double now, sb::Input& input) override {
        const BotView view = BotView::see(world_);
        const bool ended = view.levelComplete || view.gameOver;
        if (view.hasPlayer) {
            health_ = view.health;
            lowest_ = std::min(lowest_, view.health);
        }
        // True only on the first poll that sees the end screen, so a level is logged and counted
        // once however long the screen stays.
        if (ended && !ended_) {
            char line[96];
            std::snprintf(line, sizeof line, " after %.1f s, health %.0f %% (lowest %.0f %%)", now - levelStart_,
                          100.0 * health_, 100.0 * lowest_);
            sb::log("autoplay: level ", GlobalGameSettings::of(world_).currentLevelId,
                    view.levelComplete ? " won" : " lost", line);
            --levelsLeft_;
            endedAt_ = now;
        }
        // The end screen has gone, so the next level's clock and lowest health start afresh.
        if (!ended && ended_) {
            levelStart_ = now;
            lowest_ = 1;
        }
        ended_ = ended;
        if (ended && levelsLeft_ <= 0) {
            // If the last level ended at 40.0 s, Quit is sent from 42.5 s on.
            if (now - endedAt_ >= kLastScreenTime) input.apply(sb::DeviceEvent::of(sb::DeviceEvent::Type::Quit));
            hands_->play({}, world_, input);
            return;
        }
        hands_->play(brain_.decide(view, now), world_, input);
    }

private:
    // Held by reference, so the world has to outlive this source.
    sb::World& world_;
    BotBrain brain_;
    std::unique_ptr<BotHands> hands_;
    int levelsLeft_;
    bool ended_ = false;
    double levelStart_ = 0, endedAt_ = 0;
    float health_ = 1, lowest_ = 1;  // the fighter's share, when last seen and lowest this level
};

}  // namespace

bool startAutoplay(sb::World& world, const std::string& modeName, int levels, std::string& error) {
    auto mode = autoplayModeFromName(modeName);
    if (!mode) {
        error = "--autoplay=" + modeName + ": expected --autoplay, --autoplay=win or --autoplay=lose";
        return false;
    }
    const sb::ActiveDevice* active = sb::ActiveDevice::find(world);
    sb::Input& input = sb::Input::of(world);
    input.addSource(std::make_unique<Autoplay>(world, *mode, levels,
                                               active ? active->device : sb::InputDevice::Keyboard));
    // Like a script, the bot alone drives the run.
    input.liveDevicesMuted = true;
    return true;
}
