/*
 * Pairs each banner enumerator with its content name and number. The numbers are written by hand,
 * so a change in enumerator order must be repeated in the tables.
 */
#pragma once
// Where the AdMob banner sits and how big it is, as content names them.
#include <span>

#include "engine/core/fields.h"

enum class BannerPosition { Bottom, Top, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class BannerSize { Banner, SmartBanner, MediumRectangle, IABBanner, Leaderboard };

// Only the pointer's type matters, to pick the overload.
inline std::span<const sb::EnumEntry> enumNames(BannerPosition*) {
    static constexpr sb::EnumEntry e[] = {{"Bottom", 0},     {"Top", 1},         {"TopLeft", 2}, {"TopRight", 3},
                                          {"BottomLeft", 4}, {"BottomRight", 5}, {"Center", 6}};
    // The table is static, so the span stays valid after return.
    return e;
}
inline std::span<const sb::EnumEntry> enumNames(BannerSize*) {
    static constexpr sb::EnumEntry e[] = {
        {"Banner", 0}, {"SmartBanner", 1}, {"MediumRectangle", 2}, {"IABBanner", 3}, {"Leaderboard", 4}};
    return e;
}
