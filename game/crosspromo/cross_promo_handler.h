#pragma once
// What the three promotion handlers share: on first activation they show the cached
// descriptor at once and then download it once per run; a newer version replaces the
// cache and every icon. Downloads are bounded in size and time and land in the cache
// only whole (written aside, then renamed); a cache that no longer parses is set aside
// and downloaded again. The subclasses say how the apps are shown.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/crosspromo/promo_descriptor.h"
#include "game/crosspromo/promo_files.h"

class CrossPromoHandler : public sb::Component {
public:
    bool logOn = false;             // information lines too, not only errors
    std::string configFileUrl;      // the descriptor; empty: the cache only, no download
    std::string storeAddress = "https://play.google.com";  // store pages open under it, https only
    float timeoutSeconds = 10;      // per download, connect included

    std::optional<Tessel::PromoDescriptor> _currentDesc;

    template <class Visit> void fields(Visit& v) {
        v("logOn", logOn);
        v("configFileUrl", configFileUrl);
        v("storeAddress", storeAddress);
        v("timeoutSeconds", timeoutSeconds);
        if (!(timeoutSeconds > 0)) v.reject("timeoutSeconds", "a number of seconds above 0");
    }

    void start() override;

    // Logs prefix + "Json parse error: " + why and answers nothing when `json` is no descriptor.
    std::optional<Tessel::PromoDescriptor> parseResponse(std::string_view json) const;
    void loadConfig();
    void checkForUpdates();
    sb::Routine DownloadJsonDescriptor();
    // Takes a downloaded descriptor into use when it is newer than the one in use.
    sb::Routine takeIntoUse(std::string responseJson);
    virtual sb::Routine updateUI(bool forceReplace) = 0;
    // Yields true when icon `index` is stored, false when its download failed.
    sb::Routine downloadImage(int index);
    std::function<void()> getBtnAction(std::string id);

    // Shared by every handler of one class in a world, across scene loads.
    bool updatesChecked() const;
    std::string_view runningAppId() const;

protected:
    virtual std::string_view prefix() const = 0;
    virtual const Tessel::PromoFiles& files() const = 0;
    // Before the cache is looked at; the page hides its button and lists the static apps.
    virtual void onFirstActivation() {}

    // Fetches icon i when missing or when forced; false (with an error line) when it cannot be had.
    sb::Routine ensureIcon(int index, bool forceReplace);
    void info(std::string_view text) const;
    void error(std::string_view text) const;

private:
    void setAsideBrokenCache();
};
