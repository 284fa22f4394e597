/*
 * Gives the game its desktop services: opening web links, a quit flag, a network check, pings and
 * query-string building. A ping runs on its own thread, which leaves its outcome in a Pinger entry
 * under a mutex. deliver, hooked to the frame start, collects finished entries, fills the result
 * shared with the Ping handle and then runs the callback. ping and deliver must run on the same
 * thread, because the entry's thread object is assigned and joined outside the lock.
 */
#include "engine/online/app_services.h"

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/core/asset_loaders.h"
#include "engine/core/log.h"
#include "engine/core/required_content.h"
#include "engine/core/world.h"
#include "engine/io/json.h"
#include "engine/online/web_client.h"

extern char** environ;

namespace sb {

// A handle without a result answers with one shared default, so the returned reference is valid
// either way.
const PingResult& Ping::result() const {
    static const PingResult none;
    return result_ ? *result_ : none;
}

// A missing result counts as done, otherwise the waiting routine would never resume. The base is
// initialised before the member, so the closure copies `r` before it is moved from.
Ping::Awaiter::Awaiter(std::shared_ptr<PingResult> r)
    : WaitAwaiter(RoutineWait::Condition, 0, [r] { return !r || r->done; }), result(std::move(r)) {}

bool loadAppSettings(const std::string& path, AppSettings& into, std::string& error) {
    return readRecordFile(path, into, error);
}

// The initialiser is there for its side effect: the call runs during static initialisation, and
// the constant itself is not read.
[[maybe_unused]] const bool appSettingsRequired = requireSettingsFile<AppSettings>("platform/app.json");

namespace {

using Clock = std::chrono::steady_clock;

float msSince(Clock::time_point start) {
    return std::chrono::duration<float, std::milli>(Clock::now() - start).count();
}

// Clamped at zero because poll takes a negative time-out as "wait for ever". Less than a
// millisecond left also gives 0, which makes poll return at once.
int msLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// The Internet checksum: adds big-endian 16-bit words, folds the carries back in and inverts. A
// last odd byte counts as the high half of a word. The echo packet built below sums to 0x1a3b8,
// folds to 0xa3b9 and inverts to 0x5c46; htons then lets the caller copy it into the packet as it
// stands.
uint16_t checksum(const uint8_t* data, size_t n) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < n; i += 2) sum += uint32_t(data[i]) << 8 | data[i + 1];
    if (n & 1) sum += uint32_t(data[n - 1]) << 8;
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    return htons(uint16_t(~sum));
}

// Answers false when the system does not allow an unprivileged echo socket.
bool icmpEcho(const sockaddr_in& to, Clock::time_point deadline, PingResult& r) {
    // Returning false here is what lets runPing fall back to TCP. Later failures return true with
    // an error set, since the echo was attempted and its outcome stands.
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) return false;
    r.method = "icmp";
    uint8_t packet[16] = {};
    packet[0] = ICMP_ECHO;
    packet[7] = 1;  // sequence; the kernel sets the identifier
    std::memcpy(packet + 8, "sidebraw", 8);
    // The checksum field must still be zero while the sum is taken.
    uint16_t sum = checksum(packet, sizeof packet);
    std::memcpy(packet + 2, &sum, 2);
    Clock::time_point start = Clock::now();
    if (::sendto(fd, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) {
        r.error = std::string("echo request not sent: ") + std::strerror(errno);
        ::close(fd);
        return true;
    }
    // Anything that is not an echo reply is passed over, and each further wait gets just the time
    // left until the deadline.
    while (true) {
        pollfd p{fd, POLLIN, 0};
        int n = ::poll(&p, 1, msLeft(deadline));
        if (n <= 0) {
            r.error = n == 0 ? "no reply within the time-out" : std::string("poll: ") + std::strerror(errno);
            break;
        }
        uint8_t reply[128];
        ssize_t got = ::recv(fd, reply, sizeof reply, 0);
        // 8 bytes is the length of the ICMP header; a shorter message cannot be a full reply.
        if (got >= 8 && reply[0] == ICMP_ECHOREPLY) {
            r.milliseconds = msSince(start);
            r.ok = true;
            break;
        }
    }
    ::close(fd);
    return true;
}

// Measures how long a TCP connection takes to be established and sends no data. A refused
// connection is reported as an error, not as an answer.
void tcpConnect(const sockaddr* to, socklen_t len, Clock::time_point deadline, PingResult& r) {
    r.method = "tcp";
    int fd = ::socket(to->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        r.error = std::string("socket: ") + std::strerror(errno);
        return;
    }
    Clock::time_point start = Clock::now();
    int rc = ::connect(fd, to, len);
    // On a non-blocking socket EINPROGRESS means the connection is under way; poll then does the
    // waiting, so the deadline can be kept.
    if (rc < 0 && errno != EINPROGRESS) {
        r.error = std::string("connect: ") + std::strerror(errno);
        ::close(fd);
        return;
    }
    if (rc < 0) {
        pollfd p{fd, POLLOUT, 0};
        int n = ::poll(&p, 1, msLeft(deadline));
        if (n <= 0) {
            r.error = n == 0 ? "no reply within the time-out" : std::string("poll: ") + std::strerror(errno);
            ::close(fd);
            return;
        }
        // The socket turns writable on failure as well as on success, so SO_ERROR has to tell
        // which it was.
        int soError = 0;
        socklen_t l = sizeof soError;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &l);
        if (soError) {
            r.error = std::string("connect: ") + std::strerror(soError);
            ::close(fd);
            return;
        }
    }
    r.milliseconds = msSince(start);
    r.ok = true;
    ::close(fd);
}

// Runs on the ping's thread and blocks. It probes the first address found: IPv4 by ICMP unless the
// method is Tcp, and otherwise by TCP unless the method is Icmp, which then ends in an error.
PingResult runPing(const std::string& address, float timeoutSeconds, PingMethod method, int port) {
    PingResult r;
    timeoutSeconds = boundedTimeout(timeoutSeconds);
    // Taken before the name lookup, so time spent resolving leaves less for the probe.
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(long(timeoutSeconds * 1000.0f));
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (int rc = ::getaddrinfo(address.c_str(), service.c_str(), &hints, &found); rc != 0) {
        r.error = "cannot resolve '" + address + "': " + ::gai_strerror(rc);
        return r;
    }
    const addrinfo* a = found;
    bool icmpDone = false;
    if (method != PingMethod::Tcp && a->ai_family == AF_INET)
        icmpDone = icmpEcho(*reinterpret_cast<const sockaddr_in*>(a->ai_addr), deadline, r);
    if (!icmpDone && method == PingMethod::Icmp) r.error = "ICMP echo is not allowed here", r.method = "icmp";
    else if (!icmpDone) tcpConnect(a->ai_addr, a->ai_addrlen, deadline, r);
    ::freeaddrinfo(found);
    // A reply may be picked up slightly after the limit; with a time-out of 2 s, one measured at
    // 2001 ms is turned into a failure.
    if (r.ok && r.milliseconds > timeoutSeconds * 1000.0f) {
        r.ok = false;
        r.error = "no reply within the time-out";
    }
    return r;
}

}  // namespace

// Pings run on threads of their own; results wait here for the game thread.
struct AppServices::Pinger {
    // `result` is shared with the Ping handle and written in deliver. The worker writes `finished`
    // and `ready` instead, so readers of the handle need no lock.
    struct Entry {
        std::shared_ptr<PingResult> result;
        PingCallback onDone;
        std::thread thread;
        PingResult finished;
        bool ready = false;
    };
    // Guards the list and each entry's `finished` and `ready`.
    std::mutex mutex;
    std::vector<std::unique_ptr<Entry>> entries;

    // Waits for pings still running, as their threads hold raw pointers into this object and
    // destroying a joinable std::thread ends the program. The mutex is not held here, because a
    // worker needs it to finish.
    ~Pinger() {
        for (auto& e : entries)
            if (e->thread.joinable()) e->thread.join();
    }
};

AppServices::AppServices(World& world, AppSettings settings)
    : world_(world), settings_(std::move(settings)), pinger_(std::make_unique<Pinger>()) {
    // Starts a program directly, without a shell, so no character of an argument has a special
    // meaning. `argv` must not be empty, and its strings have to live until the spawn call
    // returns, as `args` borrows their pointers.
    launcher_ = [this](const std::vector<std::string>& argv, std::string& error) {
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        pid_t pid = 0;
        // The error number is the return value here, not errno.
        int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
        if (rc != 0) {
            error = "cannot start '" + argv[0] + "': " + std::strerror(rc);
            return false;
        }
        // Kept so that openLink can collect the process later; waitpid with WNOHANG gives 0 while
        // it still runs, which keeps it in the list.
        children_.push_back(int(pid));
        return true;
    };
    world.addHook(Phase::FrameStart, [this] { deliver(); }, this);
}

// The hook captures `this`, so it has to go before the object does.
AppServices::~AppServices() { world_.removeHooks(this); }

// The first call in a world reads the settings and creates the service; later calls return that
// same one. Problems in the file are logged and do not stop the creation.
AppServices& AppServices::of(World& world) {
    if (auto* s = world.service<AppServices>()) return *s;
    AppSettings settings;
    auto problems = readRecordFile(contentFile("platform/app.json"), settings);
    for (const auto& p : problems) logError(p);
    if (!problems.empty()) log("app settings: using the defaults");
    return world.setService(std::make_unique<AppServices>(world, std::move(settings)));
}

// True means that the opener was started, not that a page was shown.
bool AppServices::openLink(std::string_view url) {
    if (!isWebAddress(url)) {
        logError("link not opened: only http and https addresses are opened, not '", addressForLog(url), "'");
        return false;
    }
    std::string error;
    if (!launcher_({settings_.linkOpener, std::string(url)}, error)) {
        logError("link not opened: ", error);
        return false;
    }
    // Reap openers that have ended, so none lingers as a zombie.
    std::erase_if(children_, [](int pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
    return true;
}

// Sets a flag and returns, so the caller carries on running; repeated calls log once.
void AppServices::quit() {
    if (!quitRequested_) log("application: quit requested");
    quitRequested_ = true;
}

// Takes the text of Linux's two routing tables and looks for a route that is up and leaves through
// one of `interfaces`. Flags are hexadecimal with bit 0 meaning up, so "0003" passes and "0200"
// does not.
bool hasRouteThrough(std::string_view ipv4Routes, std::string_view ipv6Routes, const std::vector<std::string>& interfaces) {
    auto known = [&](const std::string& name) {
        for (const auto& i : interfaces)
            if (i == name) return true;
        return false;
    };
    std::istringstream v4{std::string(ipv4Routes)};
    std::string line;
    std::getline(v4, line);  // header
    while (std::getline(v4, line)) {
        std::istringstream f(line);
        std::string iface, dest, gateway, flags;
        if (!(f >> iface >> dest >> gateway >> flags)) continue;
        if ((std::strtoul(flags.c_str(), nullptr, 16) & 1) && known(iface)) return true;
    }
    // The IPv6 table has no header line; the flags are its ninth column and the interface name its
    // tenth.
    std::istringstream v6{std::string(ipv6Routes)};
    while (std::getline(v6, line)) {
        std::istringstream f(line);
        std::vector<std::string> cols;
        for (std::string c; f >> c;) cols.push_back(c);
        if (cols.size() < 10) continue;
        if ((std::strtoul(cols[8].c_str(), nullptr, 16) & 1) && known(cols[9])) return true;
    }
    return false;
}

// A `reachability_` function, when set, replaces the whole check. Otherwise an interface that is
// up, running, not loopback and has an IP address must also carry a route. Nothing is sent, so
// true does not prove that a remote host answers.
bool AppServices::networkReachable() const {
    if (reachability_) return reachability_();
    std::vector<std::string> up;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // Interfaces can be listed without an address, hence the null test before the family is
        // read.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
        if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
        int family = i->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) up.push_back(i->ifa_name);
    }
    ::freeifaddrs(list);
    if (up.empty()) return false;
    // A file that cannot be opened reads as empty text, which counts as having no routes.
    auto slurp = [](const char* path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    return hasRouteThrough(slurp("/proc/net/route"), slurp("/proc/net/ipv6_route"), up);
}

Ping AppServices::ping(std::string address, float timeoutSeconds, PingCallback onDone) {
    auto result = std::make_shared<PingResult>();
    auto entry = std::make_unique<Pinger::Entry>();
    entry->result = result;
    entry->onDone = std::move(onDone);
    // The raw pointer stays good while the list grows or shrinks, because the list moves
    // unique_ptrs and not the entries themselves.
    Pinger::Entry* e = entry.get();
    Pinger* p = pinger_.get();
    PingMethod method = settings_.pingMethod;
    int port = settings_.pingPort;
    {
        std::lock_guard lock(p->mutex);
        p->entries.push_back(std::move(entry));
    }
    // The worker gets copies of the address and settings, and takes the lock just to publish, so a
    // slow ping does not hold up deliver.
    e->thread = std::thread([p, e, address = std::move(address), timeoutSeconds, method, port] {
        PingResult r = runPing(address, timeoutSeconds, method, port);
        std::lock_guard lock(p->mutex);
        e->finished = std::move(r);
        e->ready = true;
    });
    return Ping(result);
}

void AppServices::deliver() {
    // Finished entries are moved out under the lock and handled after it is released. A callback
    // may therefore start another ping, which takes the same mutex and adds to the list.
    std::vector<std::unique_ptr<Pinger::Entry>> ready;
    {
        std::lock_guard lock(pinger_->mutex);
        auto& all = pinger_->entries;
        for (auto it = all.begin(); it != all.end();) {
            if ((*it)->ready) {
                ready.push_back(std::move(*it));
                it = all.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& e : ready) {
        // Setting `ready` is the worker's last step, so this join waits for little more than the
        // thread's exit.
        e->thread.join();
        *e->result = std::move(e->finished);
        // Set once the outcome is in place, as an awaiting routine resumes on this flag.
        e->result->done = true;
        if (e->onDone) e->onDone(*e->result);
    }
}

// Works byte by byte, so a space becomes "%20" and a UTF-8 "é" becomes "%C3%A9". The unsigned type
// matters: a negative char would be invalid for isalnum and would index outside `hex`.
std::string percentEncode(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Inserts the pair before any fragment, since text after '#' is not part of the query:
// "page?a=1#top" with "b" and "x y" gives "page?a=1&b=x%20y#top". Existing parameters are kept,
// even one with the same key.
std::string withQuery(std::string_view url, std::string_view key, std::string_view value) {
    size_t hash = url.find('#');
    std::string_view base = url.substr(0, hash);
    std::string out(base);
    out += base.find('?') == std::string_view::npos ? '?' : '&';
    out += percentEncode(key) + "=" + percentEncode(value);
    if (hash != std::string_view::npos) out += url.substr(hash);
    return out;
}

}  // namespace sb
