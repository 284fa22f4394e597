/*
 * Turns downloaded text into a PromoDescriptor. Size, JSON, version and list are checked in that
 * order, and a failure there rejects the whole text; a bad app costs only its own entry. What was
 * dropped is summed up in one warning line.
 */
#include "game/crosspromo/promo_descriptor.h"

#include "engine/io/json.h"
#include "engine/online/web_client.h"

namespace Tessel {

namespace {

// The bytes are read as unsigned so that UTF-8 bytes from 0x80 up pass; as negative chars they
// would compare below 0x20.
bool hasControlBytes(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// Empty when the app can be listed, else what is wrong with it.
std::string checkApp(const sb::JsonValue& node, AppItem& app) {
    if (!node.isObject()) return node.path() + ": not an object";
    auto text = [&](const char* key, size_t limit, std::string& into) -> std::string {
        auto value = node[key].getString();
        if (!value) return node[key].path() + ": missing or not a text";
        if (value->size() > limit) return node[key].path() + ": longer than " + std::to_string(limit) + " bytes";
        if (hasControlBytes(*value)) return node[key].path() + ": holds control bytes";
        into = std::move(*value);
        return {};
    };
    // All three checks run before the loop looks at them, and the first problem in this order is
    // reported. An app with a problem may be partly filled, so the caller must discard it.
    for (auto problem : {text("AppTitle", DescriptorLimits::kMaxTitle, app.AppTitle),
                         text("Id", DescriptorLimits::kMaxId, app.Id),
                         text("IconUrl", DescriptorLimits::kMaxUrl, app.IconUrl)})
        if (!problem.empty()) return problem;
    // An empty title is accepted, but an empty Id could not lead to a store page.
    if (app.Id.empty()) return node["Id"].path() + ": empty";
    if (!sb::isWebAddress(app.IconUrl)) return node["IconUrl"].path() + ": not an http or https address";
    return {};
}

}  // namespace

std::optional<PromoDescriptor> parsePromoDescriptor(std::string_view text, std::string& error, std::string& warning) {
    warning.clear();
    if (text.size() > DescriptorLimits::kMaxBytes) {
        error = "descriptor of " + std::to_string(text.size()) + " bytes, more than " +
                std::to_string(DescriptorLimits::kMaxBytes);
        return std::nullopt;
    }
    sb::JsonValue doc = sb::JsonValue::parse(text, error);
    if (doc.isNull()) return std::nullopt;
    auto version = doc[KEY_VERSION].getInt();
    // The range test comes before the cast to int, which could otherwise change the value and
    // upset the comparison of versions.
    if (!version || *version < INT32_MIN || *version > INT32_MAX) {
        error = "/Version: missing or not an integer";
        return std::nullopt;
    }
    std::string listKey = std::string(KEY_APPLIST) + std::string(KEY_ANDROID);
    sb::JsonValue list = doc[listKey];
    if (!list.isArray()) {
        error = "/" + listKey + ": missing or not an array";
        return std::nullopt;
    }
    PromoDescriptor desc;
    desc.Version = int(*version);
    std::vector<std::string> skipped;
    // The limit applies to entries read, not accepted: of 150 listed apps the first 100 are looked
    // at, and a bad one among them is not made up for by number 101.
    size_t count = std::min(list.size(), DescriptorLimits::kMaxApps);
    for (size_t i = 0; i < count; ++i) {
        AppItem app;
        std::string problem = checkApp(list[i], app);
        if (problem.empty()) desc.Items.push_back(std::move(app));
        else skipped.push_back(std::move(problem));
    }
    // Counts accepted apps only, so indexes have no gaps: if the second of five is left out,
    // AppsCount is 4 and the third app gets index 1, which also names its icon file.
    desc.AppsCount = int(desc.Items.size());
    if (list.size() > count)
        warning = std::to_string(list.size()) + " apps listed, only the first " + std::to_string(count) + " are read";
    if (!skipped.empty()) {
        // Both notes can apply and then share the line, as in "150 apps listed, only the first 100
        // are read; 2 left out (...)". Only the first problem is quoted.
        if (!warning.empty()) warning += "; ";
        warning += std::to_string(skipped.size()) + " left out (" + skipped.front() + (skipped.size() > 1 ? ", ..." : "") + ")";
    }
    return desc;
}

}  // namespace Tessel
