#pragma once
// The HUD's coin read-out and its three short-lived notices: an enemy knocked down,
// the player defeated, and the combo counter. Each notice switches itself off again.
// It shows them on the enemies' and the player's world events while it is enabled.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

class HUDManager : public sb::Component {
public:
    sb::ObjectRef knockDownText;         // shown when an enemy is knocked down
    sb::ObjectRef defeatedText;          // shown when the player dies
    sb::Ref<sb::ui::Text> hitText;       // the combo counter
    sb::Ref<sb::ui::Text> coinsTextGame; // the coins in the preference store, when the HUD comes up
    float wait = 1.3f;                   // s of game time a notice stays on

    template <class Visit> void fields(Visit& v) {
        v("knockDownText", knockDownText);
        v("defeatedText", defeatedText);
        v("hitText", hitText);
        v("coinsTextGame", coinsTextGame);
        v("wait", wait);
    }

    // The most recently created HUD manager of the world while it lives, or null.
    static HUDManager* instance(sb::World& world);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Switches obj on, and off again `wait` seconds later. Calls do not cancel one
    // another: the first one to run out switches it off.
    void EnableText(sb::SceneObject* obj);

private:
    sb::Routine SwitchOffLater(sb::ObjectRef obj);
    void OnKnockDown(sb::SceneObject* enemy);
    void OnComboHit(const std::string& caption);
    void OnPlayerDefeated(sb::SceneObject* player);
};
