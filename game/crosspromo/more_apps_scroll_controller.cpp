/*
 * Builds list entries from a template under the layout container and keeps its own count of them.
 * The count rises only for entries that were really made, and the page button depends on it.
 */
#include "game/crosspromo/more_apps_scroll_controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/world.h"
#include "game/crosspromo/item_view.h"

namespace Tessel::MoreAppsPage {

namespace {
[[maybe_unused]] const auto type = sb::registerComponent<MoreAppsScrollController>("MoreAppsScrollController");
}

void MoreAppsScrollController::AddItem(const ItemContainer& itemData) {
    if (!_itemPrefab || !_fitter) {
        sb::logError("MoreAppsPage: ", object().path(), ": no entry template or list container; entry '",
                     itemData.appName, "' not shown");
        return;
    }
    sb::SceneObject* entry = sb::instantiate(world(), *_itemPrefab.get(), &_fitter->object());
    ItemView* view = entry->get<ItemView>();
    // Without an ItemView nothing could be filled in, so the new object is removed again and the
    // count stays as it was.
    if (!view) {
        sb::logError("MoreAppsPage: the entry template has no ItemView; entry '", itemData.appName, "' not shown");
        world().destroy(entry);
        return;
    }
    if (view->btn && itemData.btnAction) view->btn->onClick.addListener(itemData.btnAction);
    if (view->appName) view->appName->setText(itemData.appName);
    if (view->icon) view->icon->setSprite(itemData.sprite);
    entry->setLocalScale(sb::Vec3::one());
    ++_itemCount;
}

// The count drops to 0 at once although the objects go later, so AddItem may follow in the same
// frame. The loop walks a copy of the child list, which keeps it valid if the container's own list
// changes.
void MoreAppsScrollController::ClearList() {
    _itemCount = 0;
    if (!_fitter) return;
    // Hidden at once, so the layout stops counting them before they go at the frame's end.
    for (sb::SceneObject* child : std::vector(_fitter->object().children())) {
        child->setActive(false);
        world().destroy(child);
    }
}

}  // namespace Tessel::MoreAppsPage
