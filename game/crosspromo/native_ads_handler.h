#pragma once
// The native promo tile of a menu: one promoted app, its picture and a play button.
#include "game/crosspromo/single_promo_handler.h"

class NativeAdsHandler : public SinglePromoHandler {
public:
    template <class Visit> void fields(Visit& v) { SinglePromoHandler::fields(v); }

protected:
    std::string_view prefix() const override { return "NativeAds: "; }
    const Tessel::PromoFiles& files() const override { return Tessel::SelfCrossPromo::NativeAdsUtils::files; }
    // The tile's caption and frame live under the image and show with it.
    void onShowChosen() override;
};
