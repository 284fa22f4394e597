#pragma once
// The More-games list: entries made from a template, children of a layout container.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "game/crosspromo/item_container.h"

namespace Tessel::MoreAppsPage {

class MoreAppsScrollController : public sb::Component {
public:
    sb::TemplateRef _itemPrefab;           // one entry: carries an ItemView
    sb::Ref<sb::ui::RectTransform> _fitter;  // sized to its entries

    template <class Visit> void fields(Visit& v) {
        v("_itemPrefab", _itemPrefab);
        v("_fitter", _fitter);
    }

    void AddItem(const ItemContainer& itemData);
    void ClearList();
    int ItemCount() const { return _itemCount; }

private:
    int _itemCount = 0;
};

}  // namespace Tessel::MoreAppsPage
