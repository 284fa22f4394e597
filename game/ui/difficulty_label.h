#pragma once
// Shows the difficulty the player chose on a text of the same object ("Difficulty:
// Hard"), each time its screen opens: the level selection and the end screens.
#include <string>

#include "engine/core/component.h"

class DifficultyLabel : public sb::Component {
public:
    std::string prefix = "Difficulty: ";

    template <class Visit> void fields(Visit& v) { v("prefix", prefix); }

    void onEnable() override;
};
