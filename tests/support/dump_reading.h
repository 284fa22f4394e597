#pragma once
// Finding things in a --dump-state document.
#include <string>

#include <nlohmann/json.hpp>

namespace test {

// The object at `path` ("Player/Model"), or null.
inline const nlohmann::json* objectAt(const nlohmann::json& doc, const std::string& path) {
    for (const auto& o : doc["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

// The first component of `type` on a dumped object, or null.
inline const nlohmann::json* componentOf(const nlohmann::json& object, const std::string& type) {
    for (const auto& c : object["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

}  // namespace test
