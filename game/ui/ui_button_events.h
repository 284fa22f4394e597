#pragma once
// A menu button that the keyboard and the joypad reach: while it is the selected object
// of the event system, the input manager's "Up", "Down", "Left" and "Right" presses (and
// a joypad's stick) move the selection to its navigation neighbour, "Submit" presses it,
// and a back press presses it when `pressOnBack` is set and its menu is the top one. It
// plays the button sounds, and the selected button is framed and grows a little
// (UISelectionFrame). A scene loader, so derived buttons (the level items) load scenes.
#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/event_handlers.h"
#include "game/ui/back_press.h"
#include "game/ui/ui_scene_loader.h"

enum class BUTTONSTATE;
class InputManager;
namespace sb::ui { class EventSystem; class Selectable; }

class UIButtonEvents : public UISceneLoader,
                       public sb::ui::SelectHandler,
                       public sb::ui::DeselectHandler,
                       public sb::ui::SubmitHandler,
                       public sb::ui::PointerDownHandler,
                       public BackPressTarget {
public:
    bool selectOnStart = false;     // takes the selection when its menu opens
    std::string SFXOnButtonPress;   // played when pressed or submitted; empty: none
    std::string SFXOnButtonSelect;  // played when it becomes selected; empty: none
    bool pressOnBack = false;       // a back press (Escape, B, the phone's back key) presses it
    float selectedScale = 1.06f;    // the button's scale while selected
    sb::Ref<InputManager> inputManager;  // found when enabled

    template <class Visit> void fields(Visit& v) {
        UISceneLoader::fields(v);
        v("selectOnStart", selectOnStart);
        v("SFXOnButtonPress", SFXOnButtonPress);
        v("SFXOnButtonSelect", SFXOnButtonSelect);
        v("pressOnBack", pressOnBack);
        v("selectedScale", selectedScale);
        v("inputManager", inputManager);
    }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Derived buttons that override these call them too, for the frame and the sounds.
    void OnSelect(sb::ui::BaseEventData& eventData) override;
    void OnDeselect(sb::ui::BaseEventData& eventData) override;
    void OnSubmit(sb::ui::BaseEventData& eventData) override;
    void OnPointerDown(sb::ui::PointerEventData& eventData) override;
    void OnBackPress() override;

    // Real time of the last enable, s. Real, not game time: the pause menu runs with
    // the game stopped, and its first selection must stay silent all the same.
    double menuOpenTime() const { return menuOpenTime_; }

protected:
    bool isSelected() const;
    // Makes this the event system's selected object.
    void select();
    void PlaySFX(const std::string& name) const;

private:
    void OnInputEvent(const std::string& action, BUTTONSTATE buttonState);
    void OnDirectionInputEvent(sb::Vec2 dir, bool doubleTapActive);
    void Navigate(const std::string& direction);
    sb::Routine SelectNextFrame();
    sb::ui::EventSystem* eventSystem() const;
    void showSelected(bool on);

    double menuOpenTime_ = 0;
    uint64_t enableOrder_ = 0;    // later enables have larger numbers
    bool submitting_ = false;     // the press sound of a "Submit" is already played
    sb::ObjectRef pendingSelection_;  // chosen by a press, selected at the next frame
    std::string stickDirection_;  // the joypad stick's last direction, empty when centred
};
