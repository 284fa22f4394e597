/*
 * Registers three component types under separate names; the last two derive from ItemLoader and
 * add nothing, so all three carry the same two lists.
 */
#include "game/crosspromo/item_loader.h"

#include "engine/core/component_registry.h"

namespace {
[[maybe_unused]] const auto itemLoader = sb::registerComponent<Tessel::MoreAppsPage::ItemLoader>("ItemLoader");
[[maybe_unused]] const auto nativeLoader =
    sb::registerComponent<Tessel::SelfCrossPromo::NativeAdsItemLoader>("NativeAdsItemLoader");
[[maybe_unused]] const auto selfLoader =
    sb::registerComponent<Tessel::SelfCrossPromo::SelfCrossPromoItemLoader>("SelfCrossPromoItemLoader");
}  // namespace
