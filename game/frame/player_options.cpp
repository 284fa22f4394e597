/*
 * Keeps the player's options in step with the stored preferences through one table of choices.
 * Each row ties a preference key and its permitted values to a field, read and written as an int,
 * so loading, setting and stepping need no code per option. The world's copy is filled from the
 * preferences on first use; from then on set changes field and preference together.
 */
#include "game/frame/player_options.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace {

constexpr int kOffOn[] = {0, 1};
constexpr int kDifficulties[] = {int(Difficulty::Easy), int(Difficulty::Normal), int(Difficulty::Hard)};
// Percentages; step walks through these lists in the order written here.
constexpr int kTextScales[] = {100, 125, 150};

template <auto Field>
constexpr int readField(const PlayerOptions& o) {
    return int(o.*Field);
}
template <auto Field>
constexpr void writeField(PlayerOptions& o, int v) {
    using T = std::remove_reference_t<decltype(o.*Field)>;
    o.*Field = T(v);
}
template <auto Field>
constexpr PlayerOptions::Choice makeChoice(const char* key, std::span<const int> values) {
    // The default comes from a freshly built PlayerOptions, so the fields' own initialisers stay
    // the only place that states it.
    return {key, values, readField<Field>(PlayerOptions{}), &readField<Field>, &writeField<Field>};
}

// The strings are the keys under which values are saved: after a rename, a player's earlier choice
// is no longer found.
const PlayerOptions::Choice kChoices[] = {
    makeChoice<&PlayerOptions::difficulty>("Difficulty", kDifficulties),
    makeChoice<&PlayerOptions::hitStop>("HitStop", kOffOn),
    makeChoice<&PlayerOptions::screenShake>("ScreenShake", kOffOn),
    makeChoice<&PlayerOptions::slowMotion>("SlowMotion", kOffOn),
    makeChoice<&PlayerOptions::textScale>("TextScale", kTextScales),
    makeChoice<&PlayerOptions::colourSafeBars>("ColourSafeBars", kOffOn),
    makeChoice<&PlayerOptions::subtitles>("Subtitles", kOffOn),
    makeChoice<&PlayerOptions::touchRepeat>("TouchRepeat", kOffOn),
};

bool allowed(const PlayerOptions::Choice& c, int v) { return std::ranges::find(c.values, v) != c.values.end(); }

}  // namespace

std::span<const PlayerOptions::Choice> PlayerOptions::choices() { return kChoices; }

const PlayerOptions::Choice* PlayerOptions::choice(const char* key) {
    for (const Choice& c : kChoices)
        if (std::strcmp(c.key, key) == 0) return &c;
    return nullptr;
}

PlayerOptions PlayerOptions::stored() {
    sb::Preferences& prefs = sb::Preferences::get();
    PlayerOptions o;
    for (const Choice& c : kChoices) {
        const int fallback = c.defaultValue;
        // An option that was never saved keeps the default that o was built with.
        if (!prefs.hasKey(c.key)) continue;
        const int v = prefs.getInt(c.key);
        if (allowed(c, v)) {
            c.write(o, v);
            continue;
        }
        // Stored back, so the warning comes once and not at every start.
        sb::logError("Options: stored \"", c.key, "\" ", v, " is not one of its choices; using ", fallback);
        prefs.setInt(c.key, fallback);
    }
    return o;
}

PlayerOptions& PlayerOptions::of(sb::World& world) {
    if (auto* o = world.service<PlayerOptions>()) return *o;
    PlayerOptions& o = world.setService(std::make_unique<PlayerOptions>(stored()));
    // Runs only when the service is created. set does not call it, so a text scale changed later
    // shows once applyTextScale is called again.
    o.applyTextScale(world);
    return o;
}

void PlayerOptions::applyTextScale(sb::World& world) const { sb::ui::UiSystem::of(world).setTextScale(float(textScale) / 100); }

void PlayerOptions::set(const Choice& c, int value) {
    // A refused value touches neither the field nor the preference.
    if (!allowed(c, value)) {
        sb::logError("Options: ", value, " is not a choice of \"", c.key, "\"; it stays ", get(c));
        return;
    }
    c.write(*this, value);
    sb::Preferences::get().setInt(c.key, value);
}

void PlayerOptions::step(const Choice& c, int by) {
    const int n = int(c.values.size());
    const auto at = std::ranges::find(c.values, get(c));
    // A current value missing from the list counts as the first. The sum below wraps both ways:
    // with three values, -1 from index 0 gives (-1 % 3 + 3) % 3 = 2, the last one. The added n is
    // needed because % keeps the minus sign.
    const int i = at == c.values.end() ? 0 : int(at - c.values.begin());
    set(c, c.values[size_t(((i + by) % n + n) % n)]);
}
