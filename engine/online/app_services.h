#pragma once
// What the app asks of the system it runs on: its own identifier, opening links,
// ending, whether a network is there, and the reply time of an address.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/routine.h"

namespace sb {

class World;

enum class PingMethod { Auto, Icmp, Tcp };

inline std::span<const EnumEntry> enumNames(PingMethod*) {
    static constexpr EnumEntry e[] = {{"auto", 0}, {"icmp", 1}, {"tcp", 2}};
    return e;
}

struct AppSettings {
    std::string packageId = "com.sidebrawl.game";  // the app's store identifier
    std::string linkOpener = "xdg-open";           // started with the address as its only argument
    PingMethod pingMethod = PingMethod::Auto;      // Auto: ICMP echo where allowed, else a TCP connect
    int pingPort = 443;                            // the port a TCP ping connects to

    template <class Visit> void fields(Visit& v) {
        v("packageId", packageId);
        if (packageId.empty()) v.reject("packageId", "a non-empty text");
        v("linkOpener", linkOpener);
        if (linkOpener.empty()) v.reject("linkOpener", "a non-empty text");
        v("pingMethod", pingMethod);
        v("pingPort", pingPort);
        if (pingPort < 1 || pingPort > 65535) v.reject("pingPort", "a port number from 1 to 65535");
    }
};

// Reads the settings file (JSON object with the fields above, all optional). On a bad
// file `into` keeps what it had and `error` has one line per problem.
bool loadAppSettings(const std::string& path, AppSettings& into, std::string& error);

struct PingResult {
    bool done = false;
    bool ok = false;
    float milliseconds = 0;   // reply time when ok
    std::string method;       // "icmp" or "tcp"
    std::string error;        // why not ok
};

class Ping {
public:
    Ping() = default;
    explicit Ping(std::shared_ptr<PingResult> r) : result_(std::move(r)) {}
    bool done() const { return result_ && result_->done; }
    const PingResult& result() const;

    struct Awaiter : WaitAwaiter {
        std::shared_ptr<PingResult> result;
        explicit Awaiter(std::shared_ptr<PingResult> r);
        bool await_ready() noexcept { return !result || result->done; }
        PingResult await_resume() { return result ? *result : PingResult{true, false, 0, {}, "no ping"}; }
    };
    Awaiter operator co_await() const { return Awaiter(result_); }

private:
    std::shared_ptr<PingResult> result_;
};

class AppServices {
public:
    explicit AppServices(World& world, AppSettings settings = {});
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // The world's services, made on first use with the settings of contentDir()/platform/app.json.
    static AppServices& of(World& world);

    const AppSettings& settings() const { return settings_; }
    const std::string& packageId() const { return settings_.packageId; }

    // Starts the link opener for an http or https address. Anything else is refused
    // with an error line; the address never passes through a shell.
    bool openLink(std::string_view url);
    // Starts a program with these arguments; tests and other platforms put their own.
    using Launcher = std::function<bool(const std::vector<std::string>& argv, std::string& error)>;
    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }

    // The main loop ends after the frame in which this was asked.
    void quit();
    bool quitRequested() const { return quitRequested_; }

    // A non-loopback interface is up and has a route.
    bool networkReachable() const;
    void setReachability(std::function<bool()> probe) { reachability_ = std::move(probe); }

    // The result arrives on the game thread at a frame start; a reply slower than the
    // time-out is a failure.
    using PingCallback = std::function<void(const PingResult&)>;
    Ping ping(std::string address, float timeoutSeconds, PingCallback onDone = {});

    // Hands finished pings over; the world's frame start calls this.
    void deliver();

private:
    struct Pinger;
    World& world_;
    AppSettings settings_;
    Launcher launcher_;
    std::function<bool()> reachability_;
    bool quitRequested_ = false;
    std::unique_ptr<Pinger> pinger_;
    std::vector<int> children_;
};

// Percent-encodes everything but letters, digits and "-._~", for query values.
std::string percentEncode(std::string_view text);
// Adds key=value (both encoded) to the query of `url`, before any fragment.
std::string withQuery(std::string_view url, std::string_view key, std::string_view value);

// Whether the route tables (/proc/net/route and /proc/net/ipv6_route text) hold a
// route in use through one of the interfaces named.
bool hasRouteThrough(std::string_view ipv4Routes, std::string_view ipv6Routes, const std::vector<std::string>& interfaces);

}  // namespace sb
