/*
 * Keeps a world's bounded log of advert attempts and registers, during static initialisation, the
 * state dump section that lists it.
 */
#include "game/ads/ad_history.h"

#include <memory>
#include <vector>

#include "engine/core/state_dump.h"
#include "engine/core/world.h"
#include "game/ads/ad_config.h"

AdHistory& AdHistory::of(sb::World& world) {
    if (auto* h = world.service<AdHistory>()) return *h;
    return world.setService(std::make_unique<AdHistory>());
}

void AdHistory::add(sb::World& world, std::string network, std::string kind, std::string place, bool shown) {
    records.push_back({std::move(network), std::move(kind), std::move(place), shown ? "shown" : "not ready",
                       world.time().realtimeSinceStartup});
    // Each call adds one record, so dropping one is enough to hold the log at kMax.
    if (records.size() > kMax) records.pop_front();
}

[[maybe_unused]] static const bool dumpsAdverts = [] {
    sb::addStateDumpSection("adverts", [](sb::World& world, sb::FieldVisitor& v) {
        // Looks the services up without creating them; with no config yet, enabled reads true,
        // matching the field's default.
        AdConfig* config = world.service<AdConfig>();
        bool enabled = config ? config->adsEnabled : true;
        v("enabled", enabled);
        std::vector<AdRecord> list;
        if (auto* h = world.service<AdHistory>()) list.assign(h->records.begin(), h->records.end());
        v("requests", list);
    });
    return true;
}();
