#include "engine/core/preferences.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/detail/field_json.h"
#include "engine/core/durable_file.h"
#include "engine/core/log.h"

namespace sb {

namespace fs = std::filesystem;
using detail::Json;

Preferences& Preferences::get() {
    static Preferences p;
    return p;
}

void Preferences::open(const std::string& folder) {
    values_.clear();
    writable_ = false;
    file_.clear();
    if (folder.empty()) return;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        logError("preferences: cannot make the data folder ", folder, ": ", ec.message(), "; values are kept for this run only");
        return;
    }
    file_ = folder + "/preferences.json";
    writable_ = true;
    load();
}

void Preferences::load() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::string problem;
    std::ifstream in(file_, std::ios::binary);
    std::string text;
    if (!in) {
        problem = std::string("cannot be read: ") + std::strerror(errno);
    } else {
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
        Json doc;
        std::string why;
        if (!detail::parseJson(text, doc, why)) {
            problem = "is damaged at " + why;
        } else if (!doc.is_object()) {
            problem = "is not an object of keys and whole numbers";
        } else {
            for (auto it = doc.begin(); problem.empty() && it != doc.end(); ++it) {
                if (auto v = detail::intValue(*it)) values_[it.key()] = *v;
                else problem = "key \"" + it.key() + "\" holds " + it->dump() + ", not a whole number from " +
                               std::to_string(INT32_MIN) + " to " + std::to_string(INT32_MAX);
            }
        }
    }
    if (problem.empty()) return;
    values_.clear();
    // Keep the damaged file for inspection; never overwrite it.
    std::string aside;
    for (int i = 0; i < 1000; ++i) {
        aside = file_ + (i == 0 ? std::string(".damaged") : concat(".damaged", i));
        if (!fs::exists(aside, ec)) break;
    }
    fs::rename(file_, aside, ec);
    if (ec) {
        writable_ = false;
        logError("preferences: ", file_, " ", problem, "; it cannot be moved aside (", ec.message(),
                 "), so nothing is written this run and the game starts with defaults");
    } else {
        logError("preferences: ", file_, " ", problem, "; kept as ", aside, ", starting with defaults");
    }
}

int Preferences::getInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool Preferences::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::setInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[std::string(key)] = value;
    write();
}

void Preferences::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    write();
}

void Preferences::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    write();
}

bool Preferences::write() {
    if (!writable_) return false;
    Json doc = Json::object();
    for (const auto& [k, v] : values_) doc[k] = v;
    std::string error;
    if (replaceFileDurably(file_, doc.dump(2) + "\n", error, interrupt_)) return true;
    if (!error.empty()) logError("preferences: ", error);
    return false;
}

}  // namespace sb
