/*
 * Gets the icons of all listed apps, picks one app at random and wires its picture and click
 * action. An empty descriptor changes nothing on screen but still lets the update check run.
 */
#include "game/crosspromo/single_promo_handler.h"

#include "engine/core/random.h"

sb::Routine SinglePromoHandler::updateUI(bool forceReplace) {
    if (!_currentDesc) {
        error("desciptor is NULL");
        co_return;
    }
    // A copy, because _currentDesc may be replaced while the icon downloads are awaited.
    Tessel::PromoDescriptor desc = *_currentDesc;
    for (int i = 0; i < desc.AppsCount; ++i) co_await ensureIcon(i, forceReplace);
    if (!desc.Items.empty()) {
        randomNumberofApps = sb::Random::range(0, int(desc.Items.size()));
        id = desc.Items[size_t(randomNumberofApps)].Id;
        if (PromoImage) {
            // There is no second draw when the running app comes up; the image is just turned off.
            // A later pass may turn it on again.
            if (id == runningAppId()) {
                PromoImage->setEnabled(false);
            } else {
                PromoImage->setEnabled(true);
                onShowChosen();
                std::string why;
                auto sprite = files().GetSprite(randomNumberofApps, why);
                if (!sprite) error(why);
                PromoImage->setSprite(sprite);
            }
        }
        bindAction(getBtnAction(id));
    }
    if (!forceReplace && !updatesChecked()) checkForUpdates();
}

void SinglePromoHandler::bindAction(const std::function<void()>& action) {
    if (PlayBtn) PlayBtn->onClick.addListener(action);
}
