#pragma once
// One entry of the More-games list before it is shown: icon, name and click action.
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/sprite.h"

namespace Tessel::MoreAppsPage {

struct ItemContainer {
    std::shared_ptr<sb::ui::Sprite> sprite;
    std::string appName;
    std::function<void()> btnAction;
};

}  // namespace Tessel::MoreAppsPage
