#pragma once
// A second receiver of AppLovin's event messages: a granted reward un-pauses the game's
// sound. It grants nothing itself.
#include <string>

#include "engine/core/component.h"

class AppLovinAdEventListener : public sb::Component {
public:
    template <class Visit> void fields(Visit&) {}

    void onAppLovinEventReceived(const std::string& ev);
};
