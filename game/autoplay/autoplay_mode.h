#pragma once
// How the bot plays: to win, or to lose (it stands in the fight without guarding).
#include <optional>
#include <string_view>

enum class AutoplayMode { Win, Lose };

// "" (plain --autoplay) or "win" is Win, "lose" is Lose; anything else none.
inline std::optional<AutoplayMode> autoplayModeFromName(std::string_view name) {
    if (name.empty() || name == "win") return AutoplayMode::Win;
    if (name == "lose") return AutoplayMode::Lose;
    return std::nullopt;
}
