#pragma once
// The input history on its list container: every action pressed puts that action's
// icon on top of the list, where it fades away after a moment; the list keeps at
// most maxIconCount, dropping the oldest beyond them.
#include <string>

#include "engine/core/component.h"
#include "game/frame/input_manager.h"

class UIInputList : public sb::Component {
public:
    int maxIconCount = 20;
    std::string iconPath = "ui/Icons/Icon";  // resource path of an action's picture, before the action's name

    template <class Visit> void fields(Visit& v) {
        v("maxIconCount", maxIconCount);
        if (maxIconCount < 0) v.reject("maxIconCount", "a count of 0 or more");
        v("iconPath", iconPath);
    }

    void onEnable() override;
    void onDisable() override;

private:
    void OnInputEvent(const std::string& action, BUTTONSTATE buttonState);
};
