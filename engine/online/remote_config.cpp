/*
 * Fills one map of values from a cached copy, a web answer or a given file, and reads integers and
 * switches out of it. start() takes the cache first and then asks the web, so the getters can
 * answer before the fetch ends. Both of these texts go through adopt(), which changes the map only
 * when the text is a JSON object. started_ lets one start through, and onFetchDone tells listeners
 * that no further values are on their way.
 */
#include "engine/online/remote_config.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/core/asset_loaders.h"
#include "engine/core/log.h"
#include "engine/core/required_content.h"
#include "engine/core/world.h"
#include "engine/io/data_folder.h"
#include "engine/online/web_client.h"

namespace sb {

void RemoteConfigSettings::fields(FieldVisitor& v) {
    v("url", url);
    if (!url.empty() && !isWebAddress(url)) v.reject("url", "an http or https address or \"\"");
    v("cacheFile", cacheFile);
    if (cacheFile.empty()) v.reject("cacheFile", "a file name");
    v("timeoutSeconds", timeoutSeconds);
    // The negated test also refuses NaN, which a plain <= 0 would let through.
    if (!(timeoutSeconds > 0)) v.reject("timeoutSeconds", "a number of seconds above 0");
}

bool loadRemoteConfigSettings(const std::string& path, RemoteConfigSettings& into, std::string& error) {
    return readRecordFile(path, into, error);
}

[[maybe_unused]] const bool remoteConfigSettingsRequired =
    requireSettingsFile<RemoteConfigSettings>("platform/remote_config.json");

RemoteConfig& RemoteConfig::of(World& world) {
    if (auto* c = world.service<RemoteConfig>()) return *c;
    return world.setService(std::make_unique<RemoteConfig>(world));
}

void RemoteConfig::start() {
    RemoteConfigSettings settings;
    auto problems = readRecordFile(contentFile("platform/remote_config.json"), settings);
    for (const auto& p : problems) logError(p);
    if (!problems.empty()) log("remote config: no fetch this run");
    start(settings);
}

void RemoteConfig::start(const RemoteConfigSettings& settings) {
    if (started_) return;
    // Set before any event is raised, so a handler that calls start() again returns at once.
    started_ = true;
    settings_ = settings;

    std::string error;
    // A missing cache is not logged. An unusable one is, but the fetch below still goes ahead.
    if (dataFileExists(settings_.cacheFile)) {
        auto cached = readDataFile(settings_.cacheFile, error);
        if (cached && adopt(*cached, error)) source_ = Source::Cache;
        else logError("remote config: cached file '", settings_.cacheFile, "' in the data folder is unusable: ", error);
    }

    // The event is raised inside this call, so a listener added after start() misses it and has to
    // look at fetchDone().
    if (settings_.url.empty()) {
        fetchDone_ = true;
        onFetchDone.raise();
        return;
    }
    WebRequestLimits limits;
    limits.timeoutSeconds = settings_.timeoutSeconds;
    limits.maxBytes = 1u << 20;
    // The answer may come after this object is gone, so the callback checks its weak reference to
    // alive_ before it touches a member.
    WebClient::of(world_).get(settings_.url, limits, [this, alive = std::weak_ptr<int>(alive_)](const WebResponse& r) {
        if (alive.expired()) return;
        std::string where = addressForLog(settings_.url), why;
        if (!r.ok()) {
            logError("remote config: fetch from '", where, "' failed: ", r.error);
        } else if (!adopt(r.body, why)) {
            logError("remote config: answer of '", where, "' is unusable: ", why);
        } else {
            source_ = Source::Remote;
            // Written only once adopt() has accepted the text, so a bad answer cannot replace a
            // good cache. If writing fails, the new values stay in use.
            if (!writeDataFile(settings_.cacheFile, r.body, why)) logError("remote config: not cached: ", why);
        }
        fetchDone_ = true;
        onFetchDone.raise();
    });
}

bool RemoteConfig::startFromFile(const std::string& file, std::string& error) {
    if (started_) return true;
    JsonValue doc = JsonValue::parseObjectFile(file, error);
    if (!doc.isObject()) {
        if (error.empty()) error = file + ": remote configuration values are a JSON object of key -> value";
        return false;
    }
    values_.clear();
    for (const std::string& key : doc.keys()) values_.emplace(key, doc[key]);
    started_ = true;
    source_ = Source::File;
    fetchDone_ = true;
    onFetchDone.raise();
    return true;
}

// Builds the new map aside and swaps it in at the end, so a failure leaves the old values. It
// replaces rather than merges: a key absent from the new text falls back to the caller's default.
bool RemoteConfig::adopt(std::string_view text, std::string& error) {
    JsonValue doc = JsonValue::parse(text, error);
    if (!doc.isObject()) {
        if (error.empty()) error = "not a JSON object";
        return false;
    }
    std::map<std::string, JsonValue, std::less<>> values;
    for (const std::string& key : doc.keys()) values.emplace(key, doc[key]);
    values_ = std::move(values);
    return true;
}

const JsonValue* RemoteConfig::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

namespace {
// A text counts only if all of it is a number: "12" gives 12, while "12a" stops early and "" does
// not parse, so both give nothing.
std::optional<int64_t> intOf(const JsonValue& v) {
    if (auto i = v.getInt()) return i;
    if (auto t = v.getString()) {
        int64_t n = 0;
        auto [end, ec] = std::from_chars(t->data(), t->data() + t->size(), n);
        if (ec == std::errc() && end == t->data() + t->size() && !t->empty()) return n;
    }
    return std::nullopt;
}
}  // namespace

int RemoteConfig::getInt(std::string_view key, int defaultValue) const {
    const JsonValue* v = find(key);
    if (!v) return defaultValue;
    auto n = intOf(*v);
    // A value such as 3000000000 fits int64_t but not int, so it answers the default instead of
    // being cut down.
    if (!n || *n < INT32_MIN || *n > INT32_MAX) return defaultValue;
    return int(*n);
}

bool RemoteConfig::getBool(std::string_view key, bool defaultValue) const {
    const JsonValue* v = find(key);
    if (!v) return defaultValue;
    if (auto b = v->getBool()) return *b;
    if (auto t = v->getString()) {
        if (*t == "true") return true;
        if (*t == "false") return false;
    }
    auto n = intOf(*v);
    // An empty optional equals neither 0 nor 1, so a value that is no integer falls through to the
    // default, as 2 does.
    if (n == 0 || n == 1) return *n == 1;
    return defaultValue;
}

}  // namespace sb
