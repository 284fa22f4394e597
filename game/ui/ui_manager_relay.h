#pragma once
// On a menu scene's object: hands the common button handlers to the interface's
// UIManager. That interface is kept across scene loads and never part of the scene's
// content, so a scene's buttons cannot name it; they name this relay instead.
#include "engine/core/component.h"

class UIManager;

class UIManagerRelay : public sb::Component {
public:
    template <class Visit> void fields(Visit&) {}

    void RateUs();
    void MoreGames();
    void OnClickQuit();
    void QuitYes();
    void QuitNo();

private:
    // The scene's active UIManager, or null with an error line naming the call.
    UIManager* ui(const char* call);
};
