#pragma once
// The level selection screen: one button per level in id order, usable up to the
// stored "LevelsUnlocked" and locked (its first child, the lock, shown) above it; the
// coin total; a loading indicator shown once a level is chosen. Choosing a level makes
// it current and loads the game scene.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class UILevelSelection : public sb::Component {
public:
    std::vector<sb::Ref<sb::ui::Button>> levelButtons;  // entry i is level i
    sb::Ref<sb::ui::Text> coinsTextLevels;
    sb::ObjectRef loading;

    template <class Visit> void fields(Visit& v) {
        v("levelButtons", levelButtons);
        v("coinsTextLevels", coinsTextLevels);
        v("loading", loading);
    }

    void onEnable() override;

    void SelectLevel(int level);
    void Back();
    // Applies the stored progress to the buttons.
    void CheckUnlockLevels();

    // The highest level id that may be started; a stored value out of 0 to the last
    // level id is clamped into it with an error line, and the clamped one stored.
    static int unlockedLevel();
    static constexpr int kLastLevelId = 14;  // the end screen unlocks no further
};
