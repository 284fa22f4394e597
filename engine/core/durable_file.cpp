/*
 * Replaces whole files through a temporary in the same folder, and clears temporaries left by dead
 * writers. Both public replacing functions run replace, which reports each step to the hook before
 * taking it. To keep the old bytes, replace calls keepPrevious, which may call replace once more
 * for the copy. clearStaleTemporaries recognises leftovers purely by name, so writerOf must accept
 * just what temporaryFor builds.
 */
#include "engine/core/durable_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/core/log.h"

namespace sb {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempMark = ".tmp";

// "<file>.tmp<pid>_<serial>": the writer's process id tells a dead writer from a live one.
std::string temporaryFor(const std::string& path) {
    // The serial gives each replacement in this process its own temporary, also when several
    // threads write the same file.
    static std::atomic<unsigned> serial{0};
    return path + std::string(kTempMark) + std::to_string(::getpid()) + "_" + std::to_string(serial++);
}

// The writer's process id from a temporary's name; nothing for any other name.
std::optional<long> writerOf(std::string_view name) {
    // The last mark counts, so a file whose own name holds the mark still parses:
    // "a.tmp.json.tmp42_0" leaves "42_0", writer 42.
    size_t mark = name.rfind(kTempMark);
    if (mark == std::string_view::npos || mark == 0) return std::nullopt;
    std::string_view rest = name.substr(mark + kTempMark.size());
    size_t underscore = rest.find('_');
    if (underscore == std::string_view::npos || underscore + 1 == rest.size()) return std::nullopt;
    long pid = 0;
    // from_chars stops at the first character that is not a digit, so the end must be the
    // underscore: "12x_0" is refused, as is a number too big for a long.
    auto [p, ec] = std::from_chars(rest.data(), rest.data() + underscore, pid);
    if (ec != std::errc() || p != rest.data() + underscore || pid <= 0) return std::nullopt;
    for (char c : rest.substr(underscore + 1))
        if (c < '0' || c > '9') return std::nullopt;
    return pid;
}

// Signal 0 sends nothing and just asks whether the process exists; EPERM means it does, under
// another user. Our own id counts as not running, because a leftover bearing it comes from an
// earlier process that had the same number.
bool running(long pid) { return pid != ::getpid() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

// A rename changes the folder, not the file, so the folder needs its own flush. Failure is
// ignored, since the new file is already in place by then.
void syncFolderOf(const std::string& path) {
    std::string dir = fs::path(path).parent_path().string();
    if (int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void keepPrevious(const std::string& path);

bool replace(const std::string& path, std::string_view bytes, std::string& error, const FileWriteInterruption& interrupt,
             bool keepPreviousBytes) {
    auto go = [&](FileWriteStep s) { return !interrupt || interrupt(s); };
    error.clear();
    std::string temp = temporaryFor(path);
    if (!go(FileWriteStep::CreateTemp)) return false;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + temp + ": " + std::strerror(errno);
        return false;
    }
    // write may take fewer bytes than asked, so this goes on from where it stopped and retries
    // after a signal.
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
    // Two halves let the hook stop with a partly written temporary. Five bytes go as 2 and 3;
    // empty input writes nothing and still yields an empty file.
    size_t half = bytes.size() / 2;
    bool stopped = false;
    // After a stop or a failure the later steps do nothing, so control still reaches the single
    // close below.
    auto step = [&](FileWriteStep s, auto&& action) {
        if (stopped || !error.empty()) return;
        if (!go(s)) { stopped = true; return; }
        if (!action()) error = "cannot write " + temp + ": " + std::strerror(errno ? errno : EIO);
    };
    // A write that returns 0 sets no errno; clearing it here makes that case report EIO instead of
    // an older, unrelated error.
    errno = 0;
    step(FileWriteStep::WriteHalf, [&] { return writeAll(bytes.data(), half); });
    step(FileWriteStep::WriteRest, [&] { return writeAll(bytes.data() + half, bytes.size() - half); });
    // The bytes must be on disk before the rename, or a crash could leave the final name on
    // unfinished contents.
    step(FileWriteStep::Flush, [&] { return ::fsync(fd) == 0; });
    ::close(fd);
    if (stopped) return false;
    // The old bytes are kept only once the new ones are flushed, so a failed write leaves the
    // earlier copy untouched.
    if (error.empty() && keepPreviousBytes) {
        if (!go(FileWriteStep::KeepPrevious)) return false;
        keepPrevious(path);
    }
    if (error.empty() && !go(FileWriteStep::Rename)) return false;
    if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0)
        error = "cannot replace " + path + ": " + std::strerror(errno);
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolderOf(path);
    return true;
}

// Nothing means the open or a read failed; an empty file gives an empty string instead.
std::optional<std::string> readWhole(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return out;
}

// The old file becomes the previous copy before the new one takes its name, so at every
// moment the file is the old or the new one, and the copy the old or an older one.
void keepPrevious(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    const std::string copy = previousCopyOf(path), temp = temporaryFor(copy);
    std::string error;
    // link refuses a name that exists, so the link is made under a temporary name and then renamed
    // over the older copy. The later rename onto path moves only that name, and the old bytes live
    // on under the copy's.
    if (::link(path.c_str(), temp.c_str()) == 0) {
        if (::rename(temp.c_str(), copy.c_str()) == 0) return;
        error = "cannot replace " + copy + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
    } else if (auto old = readWhole(path)) {
        // Folders without hard links (some memory cards) get a copy.
        if (replace(copy, *old, error, {}, false)) return;
    } else {
        error = "cannot read " + path + ": " + std::strerror(errno);
    }
    logError("no last good copy kept of ", path, ": ", error);
}

}  // namespace

std::string previousCopyOf(const std::string& path) { return path + ".last"; }

bool replaceFileDurably(const std::string& path, std::string_view bytes, std::string& error,
                        const FileWriteInterruption& interrupt) {
    return replace(path, bytes, error, interrupt, false);
}

bool replaceFileKeepingPrevious(const std::string& path, std::string_view bytes, std::string& error,
                                const FileWriteInterruption& interrupt) {
    return replace(path, bytes, error, interrupt, true);
}

int clearStaleTemporaries(const std::string& folder) {
    // Saved data lies a few folders deep at most; --data-dir may name a big folder.
    constexpr int kDepth = 4;
    int removed = 0;
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return 0;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Entries directly in the folder have depth 0, so a folder at depth 3 is not entered:
        // folder/a/b/c/file is looked at, folder/a/b/c/d/file is not.
        if (it->is_directory(ec) && it.depth() + 1 >= kDepth) it.disable_recursion_pending();
        if (!it->is_regular_file(ec)) continue;
        auto writer = writerOf(it->path().filename().string());
        if (!writer || running(*writer)) continue;
        // A file that cannot be removed is left out of the count, and the walk goes on.
        std::error_code gone;
        if (fs::remove(it->path(), gone)) ++removed;
    }
    return removed;
}

}  // namespace sb
