#pragma once
// Values the maker can change without a new build (the ad networks' order, switches).
// At start-up the values cached by the last run are taken at once, then one fetch
// asks the configured address for a JSON object of key -> value; what arrives
// replaces them and is cached for the next start. Without either, callers get the
// defaults they pass.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/io/json.h"

namespace sb {

class World;

struct RemoteConfigSettings {
    std::string url;                              // empty: no fetch, cache and defaults only
    std::string cacheFile = "remote_config.json"; // in the data folder
    float timeoutSeconds = 10;

    void fields(FieldVisitor& v);
};

// Reads the settings file (a JSON object with the fields above, all optional).
bool loadRemoteConfigSettings(const std::string& path, RemoteConfigSettings& into, std::string& error);

class RemoteConfig {
public:
    enum class Source { Defaults, Cache, Remote, File };

    explicit RemoteConfig(World& world) : world_(world) {}
    // The world's service, made on first use; it does not fetch until started.
    static RemoteConfig& of(World& world);

    // Once per run: later calls do nothing. The first form reads contentDir()/platform/remote_config.json.
    void start();
    void start(const RemoteConfigSettings& settings);
    // Starts with the values of a JSON object file instead of the cache and any fetch
    // (--remote-config). False with `error` naming the file when it is not usable; the
    // config is then not started.
    bool startFromFile(const std::string& file, std::string& error);

    // An integer is a JSON integer or a text of one; a bool is true / false, 0 / 1
    // or their texts. Anything else, or a missing key, answers the default.
    int getInt(std::string_view key, int defaultValue) const;
    bool getBool(std::string_view key, bool defaultValue) const;
    bool has(std::string_view key) const { return values_.count(std::string(key)) > 0; }
    const std::map<std::string, JsonValue, std::less<>>& values() const { return values_; }

    Source source() const { return source_; }
    // The start-up fetch has ended, either way (or there was none to make).
    bool fetchDone() const { return fetchDone_; }
    Event<> onFetchDone;

private:
    bool adopt(std::string_view text, std::string& error);
    const JsonValue* find(std::string_view key) const;

    World& world_;
    RemoteConfigSettings settings_;
    std::map<std::string, JsonValue, std::less<>> values_;
    Source source_ = Source::Defaults;
    bool started_ = false;
    bool fetchDone_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // a late answer finds it gone
};

}  // namespace sb
