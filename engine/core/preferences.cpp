#include "engine/core/preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/detail/field_json.h"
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
    auto go = [&](WriteStep s) { return !interrupt_ || interrupt_(s); };
    Json doc = Json::object();
    for (const auto& [k, v] : values_) doc[k] = v;
    std::string text = doc.dump(2) + "\n";
    std::string temp = file_ + ".tmp";
    if (!go(WriteStep::CreateTemp)) return false;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logError("preferences: cannot write ", temp, ": ", std::strerror(errno));
        return false;
    }
    auto writeAll = [&](const char* p, size_t n) {
        while (n > 0) {
            ssize_t w = ::write(fd, p, n);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            p += w;
            n -= size_t(w);
        }
        return true;
    };
    size_t half = text.size() / 2;
    bool ok = go(WriteStep::WriteHalf) && writeAll(text.data(), half);
    ok = ok && go(WriteStep::WriteRest) && writeAll(text.data() + half, text.size() - half);
    ok = ok && go(WriteStep::Flush) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        if (!interrupt_) logError("preferences: cannot write ", temp, ": ", std::strerror(errno));
        return false;
    }
    if (!go(WriteStep::Rename)) return false;
    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        logError("preferences: cannot replace ", file_, ": ", std::strerror(errno));
        return false;
    }
    // Make the rename itself durable.
    std::string dir = fs::path(file_).parent_path().string();
    if (int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace sb
