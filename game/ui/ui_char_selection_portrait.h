#pragma once
// Marks a portrait of the character screen. The screen's arrows move `Selected` from
// portrait to portrait; the highlight object shows it, and the screen shows the
// highlighted character's picture.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object_template.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

class UICharSelection;

class UICharSelectionPortrait : public sb::Component {
public:
    bool Selected = false;
    sb::ObjectRef highlight;  // shown exactly while Selected
    // Carried for content; the screen reads its own parallel arrays instead.
    sb::TemplateRef playerPrefab;
    sb::Ref<sb::ui::Image> lockImage;
    sb::AssetRef<sb::ui::Sprite> HUDPortrait;
    int playerNumber = 0;
    bool unlocked = true;

    template <class Visit> void fields(Visit& v) {
        v("highlight", highlight);
        v("playerPrefab", playerPrefab);
        v("lockImage", lockImage);
        v("HUDPortrait", HUDPortrait);
        v("playerNumber", playerNumber);
        v("unlocked", unlocked);
    }

    void awake() override;
    void onEnable() override { showHighlight(); }

    // The portrait's own button, taken from its object at creation.
    sb::ui::Button* btn() const { return btn_.get(); }
    // Highlights this portrait and has its screen show the character.
    void OnClick();
    void SetSelected(bool on);

private:
    void showHighlight();
    sb::Ref<sb::ui::Button> btn_;
};
