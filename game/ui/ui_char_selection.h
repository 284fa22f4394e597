#pragma once
// The character screen and its shop. Character i is entry i of the parallel arrays;
// character 0 is always free, the others are locked until bought ("Character" + i
// stored non-zero). Tapping an unlocked character plays with it (on to the level
// selection); tapping a locked one offers it for its price. The arrows move a
// highlight over the portraits and show that character; "Punch" or "Submit" chooses
// the highlighted one, and buys it while its offer is open. Back presses are the Back
// button's and the panel's own (UIButtonEvents with pressOnBack).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object_template.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/frame/input_manager.h"
#include "game/ui/ui_char_selection_portrait.h"
#include "game/ui/ui_scene_loader.h"

class UICharSelection : public UISceneLoader {
public:
    std::vector<sb::Ref<UICharSelectionPortrait>> portraits;  // from the screen's children, when first active
    std::vector<sb::AssetRef<sb::ui::Sprite>> characterSprites;
    std::vector<sb::Ref<sb::ui::Button>> charactersButtons;  // child 2 of each is its lock overlay
    std::vector<sb::TemplateRef> playerPrefabs;
    std::vector<int> price;  // coins
    std::vector<std::string> characterNames;
    sb::Ref<sb::ui::Text> coinsTextCharacter;
    sb::ObjectRef notEnoughCashPanel;
    sb::ObjectRef buyButton;
    sb::Ref<sb::ui::Text> buyText;
    sb::Ref<sb::ui::Image> characterImage;
    sb::Ref<sb::ui::Text> characterName;
    sb::ObjectRef keyboardHint;  // the keys' help line, shown only while playing by keyboard
    int currentSelected = 0;  // the locked character last tapped: the one Buy purchases
    // Sounds by name; empty plays none. Back and the panel's button carry their own.
    std::string SFXOnMove;    // the highlight moves
    std::string SFXOnChoose;  // a character is tapped or chosen
    std::string SFXOnBuy;     // a purchase goes through

    // Rebuilt from the preference store on each enable, as long as charactersButtons.
    std::vector<bool> charactersUnlocked;

    template <class Visit> void fields(Visit& v) {
        UISceneLoader::fields(v);
        v("characterSprites", characterSprites);
        v("charactersButtons", charactersButtons);
        v("playerPrefabs", playerPrefabs);
        v("price", price);
        v("characterNames", characterNames);
        v("coinsTextCharacter", coinsTextCharacter);
        v("notEnoughCashPanel", notEnoughCashPanel);
        v("buyButton", buyButton);
        v("buyText", buyText);
        v("characterImage", characterImage);
        v("characterName", characterName);
        v("keyboardHint", keyboardHint);
        v("currentSelected", currentSelected);
        v("SFXOnMove", SFXOnMove);
        v("SFXOnChoose", SFXOnChoose);
        v("SFXOnBuy", SFXOnBuy);
    }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void SelectPlayer(int i);
    void Buy();
    void Back();
    void CheckCharactersUnlock();
    void OnInputEvent(const std::string& action, BUTTONSTATE buttonState);
    void OnDirectionInputEvent(sb::Vec2 dir, bool doubleTapActive);
    void OnLeftButtonDown();
    void OnRightButtonDown();
    // The first highlighted portrait, or 0 when none is.
    int getSelectedPortrait() const;
    // Moves the highlight to `portrait` and shows its character.
    void Highlight(const UICharSelectionPortrait& portrait);

private:
    int characterCount() const { return int(charactersButtons.size()); }
    bool known(int i, const char* what) const;
    void showCharacter(int i);
    void showLock(int i, bool locked);
    void playSFX(const std::string& name);

    sb::Ref<InputManager> inputManager_;  // found when enabled
    int stickSide_ = 0;                   // the stick's last side: -1 left, 1 right, 0 centred
    void reportUnknownCharacterKeys();
};
