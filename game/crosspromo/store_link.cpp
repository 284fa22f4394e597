/*
 * Builds a store page address from a configured base and an app id, and hands it to the platform.
 * Nothing is opened unless storeLink accepts both parts.
 */
#include "game/crosspromo/store_link.h"

#include "engine/core/log.h"
#include "engine/online/app_services.h"
#include "engine/online/web_client.h"

namespace Tessel {

std::optional<std::string> storeLink(std::string_view storeAddress, std::string_view id, std::string& error) {
    // isWebAddress admits http as well, so the prefix test narrows it to https; the prefix must be
    // in lower case.
    if (!storeAddress.starts_with("https://") || !sb::isWebAddress(storeAddress)) {
        error = "store address '" + sb::addressForLog(storeAddress) + "' is not an https address";
        return std::nullopt;
    }
    if (id.empty()) {
        error = "empty app id";
        return std::nullopt;
    }
    std::string base(storeAddress);
    while (!base.empty() && base.back() == '/') base.pop_back();
    return sb::withQuery(base + "/store/apps/details", "id", id);
}

void openStorePage(sb::World& world, std::string_view storeAddress, std::string_view id, std::string_view prefix) {
    std::string error;
    auto link = storeLink(storeAddress, id, error);
    if (!link) {
        sb::logError(prefix, "store link refused: ", error);
        return;
    }
    sb::AppServices::of(world).openLink(*link);
}

}  // namespace Tessel
