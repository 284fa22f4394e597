#include "game/ui/ui_input_list.h"

#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "game/ui/ui_sprite_fade.h"

[[maybe_unused]] static const auto uiInputListType = sb::registerComponent<UIInputList>("UIInputList");

void UIInputList::onEnable() {
    InputManager::onInputEvent(world()).subscribe(
        [this](const std::string& action, BUTTONSTATE state) { OnInputEvent(action, state); }, this);
}

void UIInputList::onDisable() { InputManager::onInputEvent(world()).unsubscribe(this); }

void UIInputList::OnInputEvent(const std::string& action, BUTTONSTATE buttonState) {
    if (buttonState != BUTTONSTATE::PRESS) return;
    // An action without a picture (a menu's Submit) shows nothing, silently.
    auto picture = sb::Resources::load<sb::ui::Sprite>(iconPath + action);
    if (!picture) return;

    sb::SceneObject* icon;
    {
        // Built whole, so its fade starts with the picture in place.
        sb::World::BuildScope build(world());
        icon = world().create(action, &object());
        icon->setLocalScale(sb::Vec3::one());
        sb::ui::RectTransform::of(*icon);
        auto* image = icon->add<sb::ui::Image>();
        image->setSprite(picture);
        image->setNativeSize();
        image->setRaycastTarget(false);
        icon->add<UISpriteFade>();
    }
    icon->setAsFirstSibling();

    // Icons already on their way out (faded, or pushed out this frame) do not count.
    std::vector<sb::SceneObject*> live;
    for (sb::SceneObject* c : object().children())
        if (!c->isDestroyed()) live.push_back(c);
    for (size_t i = size_t(maxIconCount); i < live.size(); ++i) world().destroy(live[i]);
}
