#pragma once
// The apps a promotion page lists before any descriptor is there, set in content.
// Only the Android list is read; the promo tile and window carry the same shape unread.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/sprite.h"

namespace Tessel::MoreAppsPage {

class ItemLoader : public sb::Component {
public:
    struct ItemElement {
        sb::AssetRef<sb::ui::Sprite> AppIcon;
        std::string AppName;
        std::string AppId;

        template <class Visit> void fields(Visit& v) {
            v("AppIcon", AppIcon);
            v("AppName", AppName);
            v("AppId", AppId);
        }
    };

    std::vector<ItemElement> AndroidApps;
    std::vector<ItemElement> IosApps;

    template <class Visit> void fields(Visit& v) {
        v("AndroidApps", AndroidApps);
        v("IosApps", IosApps);
    }
};

}  // namespace Tessel::MoreAppsPage

namespace Tessel::SelfCrossPromo {
struct NativeAdsItemLoader : MoreAppsPage::ItemLoader {};
struct SelfCrossPromoItemLoader : MoreAppsPage::ItemLoader {};
}  // namespace Tessel::SelfCrossPromo
