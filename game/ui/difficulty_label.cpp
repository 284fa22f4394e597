/*
 * Rebuilds a label from its prefix and the player's current difficulty whenever its object is
 * enabled.
 */
#include "game/ui/difficulty_label.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/frame/player_options.h"

[[maybe_unused]] static const auto difficultyLabelType = sb::registerComponent<DifficultyLabel>("DifficultyLabel");

void DifficultyLabel::onEnable() {
    auto* text = get<sb::ui::Text>();
    if (!text) {
        sb::logError("DifficultyLabel on '", object().path(), "': no Text on the object; nothing is shown");
        return;
    }
    // Nothing here listens for changes, so a difficulty changed while the label is on shows at the
    // next enable.
    text->setText(prefix + difficultyLabel(PlayerOptions::of(world()).difficulty));
}
