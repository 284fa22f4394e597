/*
 * Registers ItemView by name during static initialisation, so scene content can carry it.
 */
#include "game/crosspromo/item_view.h"

#include "engine/core/component_registry.h"

namespace {
[[maybe_unused]] const auto type = sb::registerComponent<Tessel::MoreAppsPage::ItemView>("ItemView");
}
