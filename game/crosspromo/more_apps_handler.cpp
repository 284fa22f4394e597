/*
 * Fills the More-games list in two stages. On first activation the apps set in content are listed;
 * once a descriptor is in use, updateUI swaps them for its apps as icons become available. The
 * button follows the list's entry count.
 */
#include "game/crosspromo/more_apps_handler.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/crosspromo/item_loader.h"
#include "game/crosspromo/more_apps_scroll_controller.h"

using Tessel::MoreAppsPage::ItemContainer;
using Tessel::MoreAppsPage::ItemLoader;
using Tessel::MoreAppsPage::MoreAppsScrollController;

namespace {
[[maybe_unused]] const auto type = sb::registerComponent<MoreAppsHandler>("MoreAppsHandler");

// False also for an empty value or one of another type, so only an explicit true counts as a
// stored icon.
bool asBool(const std::any& value) {
    const bool* b = std::any_cast<bool>(&value);
    return b && *b;
}
}  // namespace

void MoreAppsHandler::onFirstActivation() {
    if (_moreAppsBtn) _moreAppsBtn->setActive(false);
    loadStaticItems();
}

void MoreAppsHandler::showButtonWhenListed() {
    auto* list = get<MoreAppsScrollController>();
    if (_moreAppsBtn) _moreAppsBtn->setActive(list && list->ItemCount() > 0);
}

// The loader is destroyed once read, with or without a list to fill, so the static apps are not
// added again later.
void MoreAppsHandler::loadStaticItems() {
    auto* loader = get<ItemLoader>();
    if (!loader) return;
    if (auto* list = get<MoreAppsScrollController>()) {
        for (const auto& app : loader->AndroidApps)
            if (app.AppId != runningAppId())
                list->AddItem({app.AppIcon.shared(), app.AppName, getBtnAction(app.AppId)});
        if (list->ItemCount() > 0 && _moreAppsBtn) _moreAppsBtn->setActive(true);
    }
    world().destroy(loader);
}

sb::Routine MoreAppsHandler::updateUI(bool forceReplace) {
    if (!_currentDesc) {
        error("desciptor is NULL");
        co_return;
    }
    bool listEmpty = false;
    auto* list = get<MoreAppsScrollController>();
    // A copy: a newer descriptor may arrive while icons are fetched.
    Tessel::PromoDescriptor desc = *_currentDesc;
    for (int i = 0; i < desc.AppsCount; ++i) {
        if (!asBool(co_await ensureIcon(i, forceReplace))) continue;
        if (!list) continue;
        // Cleared only at the first icon that can be had: when none can, the earlier entries stay.
        // The running app's icon counts too, so a descriptor naming only that app leaves the list
        // empty and the button hidden.
        if (!listEmpty) {
            list->ClearList();
            listEmpty = true;
        }
        const Tessel::AppItem& app = desc.Items[size_t(i)];
        if (app.Id == runningAppId()) continue;
        std::string why;
        auto sprite = files().GetSprite(i, why);
        if (!sprite) error(why);
        list->AddItem(ItemContainer{sprite, app.AppTitle, getBtnAction(app.Id)});
    }
    showButtonWhenListed();
    // A forced pass skips the check, so an update does not set off another one.
    if (!forceReplace && !updatesChecked()) checkForUpdates();
}
