// The remote configuration in the state dump: where its values came from, and the values.
#include "engine/core/state_dump.h"
#include "engine/core/world.h"
#include "engine/online/remote_config.h"

namespace sb {

namespace {

const char* sourceName(RemoteConfig::Source s) {
    switch (s) {
    case RemoteConfig::Source::Defaults: return "defaults";
    case RemoteConfig::Source::Cache: return "cache";
    case RemoteConfig::Source::Remote: return "remote";
    case RemoteConfig::Source::File: return "file";
    }
    return "defaults";
}

}  // namespace

[[maybe_unused]] static const bool dumpsRemoteConfig = [] {
    addStateDumpSection("remoteConfig", [](World& world, FieldVisitor& v) {
        auto* config = world.service<RemoteConfig>();
        if (!config) return;
        std::string source = sourceName(config->source());
        v("source", source);
        if (!v.beginRecord("values")) return;
        for (const auto& [key, value] : config->values()) {
            // Integers, bools and texts as they are; anything else as its JSON text.
            if (auto b = value.getBool()) {
                bool x = *b;
                v(key.c_str(), x);
            } else if (auto i = value.getInt(); i && *i >= INT32_MIN && *i <= INT32_MAX) {
                int x = int(*i);
                v(key.c_str(), x);
            } else if (auto t = value.getString()) {
                std::string x = *t;
                v(key.c_str(), x);
            } else {
                std::string x = value.dump();
                v(key.c_str(), x);
            }
        }
        v.endRecord();
    });
    return true;
}();

}  // namespace sb
