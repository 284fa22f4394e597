#pragma once
// The self-promotion window: one promoted app with two buttons that both lead to it.
#include "engine/core/ref.h"
#include "game/crosspromo/single_promo_handler.h"

class SelfCrossPromotionHandler : public SinglePromoHandler {
public:
    sb::Ref<sb::ui::Button> OkBtn;
    sb::ObjectRef PromoWindow;  // the window itself; shown and hidden by content

    template <class Visit> void fields(Visit& v) {
        SinglePromoHandler::fields(v);
        v("OkBtn", OkBtn);
        v("PromoWindow", PromoWindow);
    }

protected:
    std::string_view prefix() const override { return "SelfCrossPromo: "; }
    const Tessel::PromoFiles& files() const override { return Tessel::SelfCrossPromo::SelfCrossPromoUtils::files; }
    void bindAction(const std::function<void()>& action) override;
};
