/*
 * Waits out the delay, then lowers the image's alpha each frame by the share of the fade time that
 * has passed.
 */
#include "game/ui/ui_sprite_fade.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

[[maybe_unused]] static const auto uiSpriteFadeType = sb::registerComponent<UISpriteFade>("UISpriteFade");

void UISpriteFade::start() { startRoutine(Fade(), "Fade"); }

sb::Routine UISpriteFade::Fade() {
    co_await sb::seconds(Delay);
    image = get<sb::ui::Image>();
    if (!image) {
        sb::logError("UISpriteFade on '", object().path(), "': no Image to fade");
        co_return;
    }
    float t = 1;
    while (t > 0) {
        // Writes white along with the alpha, so this replaces whatever colour the image had.
        image->setColor({1, 1, 1, t});
        // A zero fade time ends at once rather than dividing by it.
        t = fadeTime > 0 ? t - time().deltaTime / fadeTime : 0;
        co_await sb::nextFrame();
        // The image may have gone during the wait, so it is tested again before the next write.
        if (!image) co_return;
    }
    // The last step can carry t past 0 without drawing it, so the end value is set here.
    image->setColor({1, 1, 1, 0});
    if (destroyAtFadeEnd) world().destroy(&object());
}
