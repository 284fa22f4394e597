#pragma once
// A promo tile or window: one app chosen at random from the descriptor, its icon in
// PromoImage and its store page behind PlayBtn. Actions bound by earlier builds stay,
// so after a newer version a click opens both pages, the older first.
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/crosspromo/cross_promo_handler.h"

class SinglePromoHandler : public CrossPromoHandler {
public:
    sb::Ref<sb::ui::Image> PromoImage;
    sb::Ref<sb::ui::Button> PlayBtn;
    int randomNumberofApps = 0;  // index of the chosen app
    std::string id;              // its Id

    template <class Visit> void fields(Visit& v) {
        CrossPromoHandler::fields(v);
        v("PromoImage", PromoImage);
        v("PlayBtn", PlayBtn);
    }

    sb::Routine updateUI(bool forceReplace) override;

protected:
    // The chosen app is not the running one and its image is about to show.
    virtual void onShowChosen() {}
    virtual void bindAction(const std::function<void()>& action);
};
