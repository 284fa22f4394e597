#pragma once
// The parts of one More-games entry that the list fills in.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Tessel::MoreAppsPage {

class ItemView : public sb::Component {
public:
    sb::Ref<sb::ui::Image> icon;
    sb::Ref<sb::ui::Text> appName;
    sb::Ref<sb::ui::Button> btn;

    template <class Visit> void fields(Visit& v) {
        v("icon", icon);
        v("appName", appName);
        v("btn", btn);
    }
};

}  // namespace Tessel::MoreAppsPage
