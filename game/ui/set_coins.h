#pragma once
// A read-out of the coin wallet that any screen may carry: filled each time it is shown.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

class SetCoins : public sb::Component {
public:
    sb::Ref<sb::ui::Text> coinsText;

    template <class Visit> void fields(Visit& v) { v("coinsText", coinsText); }

    void onEnable() override;
};
