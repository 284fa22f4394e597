#include "game/ui/stored_value_warning.h"

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

struct ReportedStoredValues {
    std::set<std::pair<std::string, int>, std::less<>> seen;
};

}  // namespace

void warnStoredValue(sb::World& world, std::string_view key, int value, std::string_view what) {
    auto* reported = world.service<ReportedStoredValues>();
    if (!reported) reported = &world.setService(std::make_unique<ReportedStoredValues>());
    if (!reported->seen.emplace(std::string(key), value).second) return;
    sb::logError(key, ": stored value ", value, " ", what);
}
