/*
 * Keeps a promotion descriptor and its icons cached on disk and renews them from a web address.
 * start() shows the cached descriptor when it parses; without a usable one it begins a download,
 * which goes through DownloadJsonDescriptor() to takeIntoUse(), where the text is parsed, compared
 * by version, cached and passed on to updateUI(). ensureIcon() and downloadImage() report success
 * by yielding a bool. The record of which classes have begun a check is shared through the world.
 */
#include "game/crosspromo/cross_promo_handler.h"

#include <filesystem>
#include <set>
#include <typeindex>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/data_folder.h"
#include "engine/io/picture.h"
#include "engine/online/app_services.h"
#include "engine/online/web_client.h"
#include "game/crosspromo/store_link.h"

namespace {

// Which handler classes have started their download in this world.
struct PromoUpdateChecks {
    // Keyed by the handler's dynamic class, so two objects of one class share a mark while
    // different classes have their own.
    std::set<std::type_index> started;
    bool toldNoAddress = false;
    static PromoUpdateChecks& of(sb::World& world) {
        if (auto* c = world.service<PromoUpdateChecks>()) return *c;
        return world.setService(std::make_unique<PromoUpdateChecks>());
    }
};

// An empty value or one of another type gives false, so nothing but a bool holding true counts as
// success.
bool asBool(const std::any& value) {
    const bool* b = std::any_cast<bool>(&value);
    return b && *b;
}

}  // namespace

void CrossPromoHandler::info(std::string_view text) const {
    if (logOn) sb::log(prefix(), text);
}

void CrossPromoHandler::error(std::string_view text) const { sb::logError(prefix(), text); }

// True from the moment a check begins, even if no address is set or the download later fails,
// since checkForUpdates() sets the mark before either is known.
bool CrossPromoHandler::updatesChecked() const {
    return PromoUpdateChecks::of(world()).started.count(typeid(*this)) > 0;
}

std::string_view CrossPromoHandler::runningAppId() const { return sb::AppServices::of(world()).packageId(); }

void CrossPromoHandler::start() {
    onFirstActivation();
    if (files().ConfigFileExists()) {
        loadConfig();
        if (_currentDesc) {
            startRoutine(updateUI(false), "updateUI");
        } else {
            // The file exists but could not be read or parsed. With no descriptor in memory,
            // takeIntoUse() will treat the download as a first load, whatever its version.
            setAsideBrokenCache();
            checkForUpdates();
        }
    } else {
        checkForUpdates();
    }
    info("data path: " + files().GetSettingsFilePath());
}

std::optional<Tessel::PromoDescriptor> CrossPromoHandler::parseResponse(std::string_view json) const {
    std::string why, warning;
    auto desc = Tessel::parsePromoDescriptor(json, why, warning);
    if (!desc) {
        error("Json parse error: " + why);
        return std::nullopt;
    }
    // Skipped apps are reported, but the rest of the descriptor is still used.
    if (!warning.empty()) error("descriptor apps skipped: " + warning);
    return desc;
}

void CrossPromoHandler::loadConfig() {
    std::string why;
    auto text = sb::readDataFile(files().cacheFile(), why);
    if (!text) {
        error(why);
        _currentDesc.reset();
        return;
    }
    _currentDesc = parseResponse(*text);
}

// Without this a cache that does not parse would fail at every start and never be replaced.
void CrossPromoHandler::setAsideBrokenCache() {
    std::string why;
    auto from = sb::dataPath(files().cacheFile(), why);
    auto to = sb::dataPath(files().brokenCacheFile(), why);
    std::error_code ec;
    if (from && to) std::filesystem::rename(*from, *to, ec);
    // A failed path leaves ec clear and its reason in why, while a failed rename sets ec; the
    // message below picks whichever applies.
    if (!from || !to || ec) {
        error("cannot set the broken cache aside: " + (ec ? ec.message() : why));
        return;
    }
    error("the cached descriptor does not parse; kept as " + *to + ", downloading it again");
}

void CrossPromoHandler::checkForUpdates() {
    PromoUpdateChecks& checks = PromoUpdateChecks::of(world());
    checks.started.insert(typeid(*this));
    if (configFileUrl.empty()) {
        // The shipped menus have no address: one line for all of them, not one each.
        if (!checks.toldNoAddress) sb::log("Cross-promotion: no descriptor address set, nothing is downloaded");
        checks.toldNoAddress = true;
        return;
    }
    startRoutine(DownloadJsonDescriptor(), "DownloadJsonDescriptor");
}

sb::Routine CrossPromoHandler::DownloadJsonDescriptor() {
    sb::WebRequestLimits limits;
    limits.timeoutSeconds = timeoutSeconds;
    limits.maxBytes = Tessel::DescriptorLimits::kMaxBytes;
    sb::WebResponse response = co_await sb::WebClient::of(world()).get(configFileUrl, limits);
    if (!response.ok()) {
        error("WWW error: " + response.error);
        co_return;
    }
    info("Descriptor downloaded");
    co_await takeIntoUse(std::move(response.body));
}

sb::Routine CrossPromoHandler::takeIntoUse(std::string responseJson) {
    auto desc = parseResponse(responseJson);
    if (!desc) {
        error("Error parsing downloaded descriptor file");
        co_return;
    }
    // Versions are compared just when a cached file and a descriptor in memory both exist: with
    // version 3 in use, a downloaded 3 or 2 is dropped and 4 goes on.
    bool first = !files().ConfigFileExists() || !_currentDesc;
    if (!first && _currentDesc->Version >= desc->Version) {
        info("Downloaded version is not new.");
        co_return;
    }
    std::string why;
    // Icon files are numbered by position, so a shorter list would leave some behind: going from 5
    // apps to 3 deletes icons 3 and 4. This has to come before _currentDesc is replaced, as it
    // holds the old count.
    if (first) info("First time file load");
    else
        for (int i = desc->AppsCount; i < _currentDesc->AppsCount; ++i)
            if (!sb::deleteDataFile(files().imageFile(i), why)) error(why);
    // Written aside and renamed: a failed write leaves the old cache whole.
    if (!sb::writeDataFile(files().cacheFile(), responseJson, why)) error(why);
    // Reached even when the cache could not be written, so the new descriptor still serves this
    // run.
    _currentDesc = std::move(desc);
    co_await updateUI(!first);
}

sb::Routine CrossPromoHandler::downloadImage(int index) {
    sb::WebRequestLimits limits;
    limits.timeoutSeconds = timeoutSeconds;
    limits.maxBytes = Tessel::DescriptorLimits::kMaxIconBytes;
    // Looked up before the wait, because _currentDesc may be replaced while the request runs. An
    // index past the list gives an empty address.
    std::string url = _currentDesc && index < _currentDesc->AppsCount ? _currentDesc->Items[size_t(index)].IconUrl : "";
    sb::WebResponse response = co_await sb::WebClient::of(world()).get(url, limits);
    if (!response.ok()) {
        error("WWW error: " + response.error);
        co_yield false;
        co_return;
    }
    // A cut-off or foreign body never replaces a good icon.
    sb::Picture check;
    std::string why;
    if (!check.decode(response.body, why)) {
        error("icon " + std::to_string(index) + " from " + sb::addressForLog(url) + " does not decode: " + why);
        co_yield false;
        co_return;
    }
    if (!sb::writeDataFile(files().imageFile(index), response.body, why)) {
        error(why);
        co_yield false;
        co_return;
    }
    co_yield true;
}

// An icon already on disk is accepted without a request unless forceReplace is set. When a forced
// download fails the result is false, even though the older icon may still be there.
sb::Routine CrossPromoHandler::ensureIcon(int index, bool forceReplace) {
    if (files().ImageExists(index) && !forceReplace) {
        co_yield true;
        co_return;
    }
    bool ok = asBool(co_await downloadImage(index));
    if (!ok) error("Failded to load image");
    co_yield ok;
}

// The action captures its values and the world's address but not this, so it does not reach back
// into the handler when called. The world must still exist at that point.
std::function<void()> CrossPromoHandler::getBtnAction(std::string id) {
    return [id = std::move(id), world = &world(), store = storeAddress, prefix = std::string(prefix())] {
        Tessel::openStorePage(*world, store, id, prefix);
    };
}
