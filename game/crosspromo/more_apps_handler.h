#pragma once
// The More-games page: one list entry per promoted app but the running one, and the
// button that opens the page shown only while the list has entries. Until a
// descriptor is there the page lists the apps set in content.
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/crosspromo/cross_promo_handler.h"

class MoreAppsHandler : public CrossPromoHandler {
public:
    sb::ObjectRef _moreAppsBtn;  // the button that opens the page

    template <class Visit> void fields(Visit& v) {
        CrossPromoHandler::fields(v);
        v("_moreAppsBtn", _moreAppsBtn);
    }

    void loadStaticItems();
    sb::Routine updateUI(bool forceReplace) override;

protected:
    std::string_view prefix() const override { return "MoreAppsPage: "; }
    const Tessel::PromoFiles& files() const override { return Tessel::MoreAppsPage::Utils::files; }
    void onFirstActivation() override;

private:
    void showButtonWhenListed();
};
