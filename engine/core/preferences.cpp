/*
 * Keeps integer settings in memory and mirrors them to a JSON file in the chosen folder. Opening
 * loads the file, falling back to the previous copy when it is damaged; after that, reads come
 * from memory and each real change rewrites the whole file. When the folder or file can't be used,
 * writing is switched off and values last for this run only.
 */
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

// Drops the values of any earlier folder first. With an empty folder name the store stays in
// memory, without an error.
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

namespace {

using Values = std::map<std::string, int, std::less<>>;

// The values of a store file, or what is wrong with it (then `into` is left empty).
std::string readValues(const std::string& file, Values& into) {
    into.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::string("cannot be read: ") + std::strerror(errno);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    // A blank file is reported as damage, so it takes the recovery path instead of passing for a
    // store without keys.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return "is damaged: it is empty";
    Json doc;
    std::string why;
    if (!detail::parseJson(text, doc, why)) return "is damaged at " + why;
    if (!doc.is_object()) return "is not an object of keys and whole numbers";
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (auto v = detail::intValue(*it)) {
            into[it.key()] = *v;
        } else {
            // One bad value rejects the whole file: {"a": 1, "b": "x"} yields no values, not just
            // a, so a half-read store is never used.
            into.clear();
            return "key \"" + it.key() + "\" holds " + it->dump() + ", not a whole number from " + std::to_string(INT32_MIN) +
                   " to " + std::to_string(INT32_MAX);
        }
    }
    return {};
}

}  // namespace

void Preferences::load() {
    std::error_code ec;
    // A missing file means a fresh start, not damage: there are no values, and the previous copy
    // isn't consulted.
    if (!fs::exists(file_, ec)) return;
    const std::string problem = readValues(file_, values_);
    if (problem.empty()) return;
    // Keep the damaged file for inspection; never overwrite it.
    std::string aside;
    for (int i = 0; i < 1000; ++i) {
        aside = file_ + (i == 0 ? std::string(".damaged") : concat(".damaged", i));
        if (!fs::exists(aside, ec)) break;
    }
    fs::rename(file_, aside, ec);
    const bool movedAside = !ec;
    // The damaged file still sits at the main path, so writing must stop or the next change would
    // replace it.
    if (!movedAside) writable_ = false;
    const std::string kept = movedAside ? concat("kept as ", aside)
                                        : concat("it cannot be moved aside (", ec.message(), "), so nothing is written this run");
    // The copy the last write kept holds the values of one change before.
    const std::string last = previousCopyOf(file_);
    std::string lastProblem = "is missing";
    if (fs::exists(last, ec)) lastProblem = readValues(last, values_);
    if (lastProblem.empty()) {
        logError("preferences: ", file_, " ", problem, "; ", kept, "; went back to the last good copy ", last);
        // The main file was moved away, so restore it now; otherwise the next start would find
        // none and begin empty.
        if (writable_) write();
        return;
    }
    logError("preferences: ", file_, " ", problem, "; ", kept, "; the last good copy ", last, " ", lastProblem,
             ", so the game starts with defaults");
}

int Preferences::getInt(std::string_view key, int defaultValue) const {
    // The map's transparent comparison lets a string view be looked up without building a string.
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool Preferences::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::setInt(std::string_view key, int value) {
    auto it = values_.find(key);
    // Setting the value already held costs no disk write.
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

// Saves every value at once. On failure the change remains in memory, and the next change tries
// the full set again.
bool Preferences::write() {
    if (!writable_) return false;
    Json doc = Json::object();
    for (const auto& [k, v] : values_) doc[k] = v;
    std::string error;
    if (replaceFileKeepingPrevious(file_, doc.dump(2) + "\n", error, interrupt_)) return true;
    // A failure that leaves no error text returns false without logging.
    if (!error.empty()) logError("preferences: ", error);
    return false;
}

}  // namespace sb
