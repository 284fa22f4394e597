/*
 * Drives the character screen from parallel arrays indexed by character, the stored coins and the
 * stored purchase flags. Each enable rebuilds the unlock table first, since choosing and buying
 * both reject a character the table doesn't cover. Left and right steps click the neighbouring
 * portrait, whose click comes back as Highlight, so keys, stick and taps share one path.
 * SelectPlayer then either starts the level selection with the character's template or opens an
 * offer, recorded in currentSelected, which Buy settles. The highlight and currentSelected are
 * separate state: moving the highlight away closes the offer but leaves currentSelected as it was.
 */
#include "game/ui/ui_char_selection.h"

#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/audio/global_audio_player.h"
#include "game/frame/global_game_settings.h"
#include "game/ui/coin_wallet.h"
#include "game/ui/stored_value_warning.h"

[[maybe_unused]] static const auto charSelectionType = registerSceneLoader<UICharSelection>("UICharSelection")
                                                           .answers("SelectPlayer", &UICharSelection::SelectPlayer)
                                                           .answers("Buy", &UICharSelection::Buy)
                                                           .answers("Back", &UICharSelection::Back)
                                                           .answers("CheckCharactersUnlock", &UICharSelection::CheckCharactersUnlock);

namespace {

const char* const kCharacterKey = "Character";
constexpr size_t kLockChild = 2;
constexpr float kStickTilt = 0.5f;  // how far the stick leans before it counts as a step

// Builds the preference key of character i, so 2 gives "Character2". Both the unlock check and the
// purchase use it, so changing its form would orphan the flags already stored.
std::string characterKey(int i) { return kCharacterKey + std::to_string(i); }

void setActive(const sb::ObjectRef& obj, bool on) {
    if (obj) obj->setActive(on);
}

bool shown(const sb::ObjectRef& obj) { return obj && obj->activeSelf(); }

}  // namespace

void UICharSelection::awake() {
    // Said once here: a short array leaves its characters without a picture, a price or
    // a template, and each use then only skips.
    auto sameLength = [&](size_t n, const char* field) {
        if (int(n) != characterCount())
            sb::logError("UICharSelection on '", object().path(), "': ", field, " has ", n, " entries for ",
                         characterCount(), " character buttons");
    };
    sameLength(characterSprites.size(), "characterSprites");
    sameLength(playerPrefabs.size(), "playerPrefabs");
    sameLength(price.size(), "price");
    // Starts at 1 because character 0 is free and needs no lock overlay.
    for (int i = 1; i < characterCount(); ++i)
        if (!charactersButtons[size_t(i)] || !charactersButtons[size_t(i)]->object().child(kLockChild))
            sb::logError("UICharSelection on '", object().path(), "': character button ", i,
                         " has no lock overlay (its child 2)");
    portraits.clear();
    // A portrait's position in this list is taken as its character's index, so the portraits must
    // be found in the same order as the buttons are listed.
    for (UICharSelectionPortrait* p : object().getAllInChildren<UICharSelectionPortrait>(true)) portraits.emplace_back(p);
    // Having no portraits at all is accepted: the screen then works by its buttons alone.
    if (!portraits.empty() && int(portraits.size()) != characterCount())
        sb::logError("UICharSelection on '", object().path(), "': ", portraits.size(), " portraits for ",
                     characterCount(), " character buttons");
}

void UICharSelection::onEnable() {
    InputManager::onInputEvent(world()).subscribe(this, &UICharSelection::OnInputEvent);
    InputManager::onDirectionInputEvent(world()).subscribe(this, &UICharSelection::OnDirectionInputEvent);
    inputManager_ = world().findActive<InputManager>();
    // A stick already leaning when the screen opens therefore counts as a new step.
    stickSide_ = 0;
    if (coinsTextCharacter) coinsTextCharacter->setText(std::to_string(readCoins(world())));
    CheckCharactersUnlock();
    reportUnknownCharacterKeys();
    setActive(buyButton, false);
    if (!portraits.empty()) {
        // The portraits keep their Selected flags while the screen is disabled, so a reopened
        // screen returns to the last highlighted one; on the first opening this gives 0.
        int s = getSelectedPortrait();
        if (portraits[size_t(s)]) Highlight(*portraits[size_t(s)]);
    }
}

void UICharSelection::update() {
    // The scene's input manager may come up after this screen (LevelInit makes it at
    // start), and the player may switch devices at any time; without one keys are assumed.
    if (!inputManager_) inputManager_ = world().findActive<InputManager>();
    bool keys = !inputManager_ || inputManager_->inputType == INPUTTYPE::KEYBOARD;
    // Compared first so that the hint is switched only when the device changes, not on every
    // frame.
    if (keyboardHint && keyboardHint->activeSelf() != keys) keyboardHint->setActive(keys);
}

void UICharSelection::onDisable() {
    InputManager::onInputEvent(world()).unsubscribe(this);
    InputManager::onDirectionInputEvent(world()).unsubscribe(this);
}

void UICharSelection::CheckCharactersUnlock() {
    charactersUnlocked.assign(charactersButtons.size(), false);
    // Without buttons there is no entry 0 to unlock below.
    if (charactersUnlocked.empty()) return;
    charactersUnlocked[0] = true;
    showLock(0, false);
    for (int i = 1; i < characterCount(); ++i) {
        charactersUnlocked[size_t(i)] = sb::Preferences::get().getInt(characterKey(i)) != 0;
        showLock(i, !charactersUnlocked[size_t(i)]);
    }
}

// Handles a tap and a "Submit" alike. An unlocked character leads on to the level selection, a
// locked one only opens its offer, and in both cases the portrait and picture follow the choice.
void UICharSelection::SelectPlayer(int i) {
    if (!known(i, "SelectPlayer")) return;
    playSFX(SFXOnChoose);
    if (i < int(portraits.size()) && portraits[size_t(i)]) {
        // The others are cleared first because getSelectedPortrait returns the first one set; two
        // set flags would make it answer with the wrong portrait.
        for (auto& p : portraits)
            if (p) p->SetSelected(false);
        portraits[size_t(i)]->SetSelected(true);
    }
    if (charactersUnlocked[size_t(i)]) {
        if (i < int(playerPrefabs.size()) && playerPrefabs[size_t(i)]) {
            // Set before the load, so the choice is in place when the next scene comes up.
            GlobalGameSettings::of(world()).Player1Prefab = playerPrefabs[size_t(i)];
            LoadScene("03_LevelSelection");
        } else {
            sb::logError("UICharSelection on '", object().path(), "': character ", i, " has no player template");
        }
        setActive(buyButton, false);
    } else {
        // Buy takes its character from here, and a second "Submit" buys only while the highlight
        // still matches it.
        currentSelected = i;
        setActive(buyButton, true);
        if (buyText)
            buyText->setText("Buy: " + (i < int(price.size()) ? std::to_string(price[size_t(i)]) : std::string("?")));
    }
    showCharacter(i);
}

// Sells the character of the open offer. Every check comes before the first write, so a refused
// purchase changes neither the coins nor the flags.
void UICharSelection::Buy() {
    int i = currentSelected;
    if (!known(i, "Buy")) return;
    // Only a locked character is for sale: buying one already owned would take coins for nothing.
    if (charactersUnlocked[size_t(i)]) {
        setActive(buyButton, false);
        return;
    }
    if (i >= int(price.size())) {
        sb::logError("UICharSelection on '", object().path(), "': character ", i, " has no price; not sold");
        return;
    }
    int coins = readCoins(world());
    int cost = price[size_t(i)];
    // Having exactly the price is enough: 300 coins buy a character costing 300 and leave 0, while
    // 299 only open the panel.
    if (coins < cost) {
        setActive(notEnoughCashPanel, true);
        return;
    }
    coins -= cost;
    if (coinsTextCharacter) coinsTextCharacter->setText(std::to_string(coins));
    sb::Preferences::get().setInt("Coins", coins);
    sb::Preferences::get().setInt(characterKey(i), 1);
    // The table is otherwise refilled only by CheckCharactersUnlock, so without this the character
    // would still count as locked when chosen right after the purchase.
    charactersUnlocked[size_t(i)] = true;
    showLock(i, false);
    setActive(buyButton, false);
    playSFX(SFXOnBuy);
}

void UICharSelection::Back() { sb::SceneManager::of(world()).loadScene("00_MainMenu"); }

void UICharSelection::OnInputEvent(const std::string& action, BUTTONSTATE buttonState) {
    if (buttonState != BUTTONSTATE::PRESS) return;
    if (action == "Left") {
        OnLeftButtonDown();
    } else if (action == "Right") {
        OnRightButtonDown();
    } else if (action == "Punch" || action == "Submit") {
        // While the panel is open the press only closes it, so the same press can't also choose or
        // buy.
        if (shown(notEnoughCashPanel)) {
            setActive(notEnoughCashPanel, false);
            return;
        }
        int s = getSelectedPortrait();
        // The second choice of a locked character takes its open offer.
        if (shown(buyButton) && s == currentSelected) Buy();
        else SelectPlayer(s);
    }
}

// A joypad's stick moves the highlight one step per lean: back to the centre first.
void UICharSelection::OnDirectionInputEvent(sb::Vec2 dir, bool) {
    if (!inputManager_ || inputManager_->inputType != INPUTTYPE::JOYPAD) return;
    int side = 0;
    // The larger axis decides, so (0.6, 0.2) is a step right, while (0.6, 0.8) is mostly vertical
    // and counts as centred, as does (0.4, 0).
    if (std::abs(dir.x) >= std::abs(dir.y)) side = dir.x >= kStickTilt ? 1 : dir.x <= -kStickTilt ? -1 : 0;
    // A held lean steps once. Swinging straight from right to left is a change of side and steps
    // at once.
    if (side == stickSide_) return;
    stickSide_ = side;
    if (side > 0) OnRightButtonDown();
    else if (side < 0) OnLeftButtonDown();
}

// At either end the highlight stays where it is.
void UICharSelection::OnLeftButtonDown() {
    int s = getSelectedPortrait();
    if (s >= 1 && portraits[size_t(s - 1)]) {
        portraits[size_t(s - 1)]->OnClick();
        playSFX(SFXOnMove);
    }
}

void UICharSelection::OnRightButtonDown() {
    int s = getSelectedPortrait();
    if (s + 1 < int(portraits.size()) && portraits[size_t(s + 1)]) {
        portraits[size_t(s + 1)]->OnClick();
        playSFX(SFXOnMove);
    }
}

// The 0 is also returned for an empty list, so callers must check the size before indexing with
// it.
int UICharSelection::getSelectedPortrait() const {
    for (size_t i = 0; i < portraits.size(); ++i)
        if (portraits[i] && portraits[i]->Selected) return int(i);
    return 0;
}

// Finds the portrait by its address. One that is not in the list clears the highlight of all the
// listed ones and leaves the picture and the offer alone.
void UICharSelection::Highlight(const UICharSelectionPortrait& portrait) {
    int index = -1;
    for (size_t i = 0; i < portraits.size(); ++i) {
        bool me = portraits[i].get() == &portrait;
        if (me) index = int(i);
        if (portraits[i]) portraits[i]->SetSelected(me);
    }
    if (index < 0) return;
    // An offer belongs to the character it was made for.
    if (index != currentSelected) setActive(buyButton, false);
    if (index < characterCount()) showCharacter(index);
}

void UICharSelection::playSFX(const std::string& name) {
    if (!name.empty()) GlobalAudioPlayer::of(world()).PlaySFX(name);
}

// The table's size is checked as well because it stays empty until CheckCharactersUnlock has run;
// callers index it right after this returns true.
bool UICharSelection::known(int i, const char* what) const {
    if (i >= 0 && i < characterCount() && size_t(i) < charactersUnlocked.size()) return true;
    sb::logError("UICharSelection on '", object().path(), "': ", what, "(", i, ") names no character (0 to ",
                 characterCount() - 1, "); ignored");
    return false;
}

// An index past the end of either array leaves the earlier picture or name showing.
void UICharSelection::showCharacter(int i) {
    if (characterImage && i < int(characterSprites.size())) characterImage->setSprite(characterSprites[size_t(i)].shared());
    if (characterName && i < int(characterNames.size())) characterName->setText(characterNames[size_t(i)]);
}

// Does not check i itself; callers pass only indices below characterCount().
void UICharSelection::showLock(int i, bool locked) {
    if (!charactersButtons[size_t(i)]) return;
    if (sb::SceneObject* lock = charactersButtons[size_t(i)]->object().child(kLockChild)) lock->setActive(locked);
}

// A bought flag under a key that names no character of this screen cannot be used;
// it stays stored (a later version may have more characters) and is reported.
void UICharSelection::reportUnknownCharacterKeys() {
    const std::string prefix = kCharacterKey;
    for (const auto& [key, value] : sb::Preferences::get().values()) {
        if (key.compare(0, prefix.size(), prefix) != 0) continue;
        std::string digits = key.substr(prefix.size());
        // At most nine digits, so std::stoi can neither overflow nor meet an empty string, both of
        // which would throw.
        bool number = !digits.empty() && digits.size() < 10;
        for (char c : digits) number = number && std::isdigit(static_cast<unsigned char>(c));
        int index = number ? std::stoi(digits) : -1;
        // With four buttons, "Character1" to "Character3" pass; "Character0", "Character4" and
        // "CharacterX" are reported. Character 0 is never bought, so a flag for it is unknown too.
        if (index >= 1 && index < characterCount()) continue;
        warnStoredValue(world(), key, value,
                        sb::concat("names no character that can be bought here (", prefix, "1 to ", prefix,
                                   characterCount() - 1, "); ignored"));
    }
}
