/*
 * Exercises the services an app asks of the system: opening links, reading app settings, checking
 * for a network route, pinging and asking to quit. Link tests replace the launcher or the opener
 * program and look at the exact arguments that arrive. Ping tests talk to a server on the loopback
 * address and run world frames until the result is delivered, because results come out only while
 * the world runs. Settings and route checks work on text written in the tests, apart from one test
 * that loads the shipped settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/online/app_services.h"
#include "local_server.h"
#include "support/temp_folder.h"

using namespace sb;

namespace {

TEST(PlatformLinks, OnlyWebAddressesReachTheOpenerAsOneArgument) {
    World world;
    AppServices app(world);
    std::vector<std::vector<std::string>> started;
    // The launcher records the argument list instead of starting a program, so the test sees what
    // would have been run without opening a browser.
    app.setLauncher([&](const std::vector<std::string>& argv, std::string&) {
        started.push_back(argv);
        return true;
    });
    LogCapture log;
    // Besides foreign schemes, the list holds a leading option, a space and a line break, so an
    // http address somewhere in the text is not enough.
    for (const char* bad : {"file:///etc/passwd", "market://details?id=x", "javascript:alert(1)", "/usr/bin/xterm",
                            "-e http://x", "http://a b", "https://host/\nrm -rf"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(app.openLink(bad));
    }
    EXPECT_TRUE(started.empty());
    // Each of the seven refusals logs one error line.
    EXPECT_EQ(log.errors().size(), 7u);
    EXPECT_TRUE(log.containsError("only http and https addresses are opened"));

    // withQuery() encodes the value, so its semicolon, space and ampersand do not end up raw in
    // the address, which therefore passes the check that refused a space above.
    std::string url = withQuery("https://store.example/store/apps/details", "id", "com.x;touch /tmp/p&y=$(id)");
    EXPECT_TRUE(app.openLink(url));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", url}));
}

TEST(PlatformLinks, TheRealOpenerGetsTheAddressUnchanged) {
    test::TempFolder dir;
    std::string out = (dir.path / "args.txt").string();
    std::string marker = (dir.path / "pwned").string();
    std::string script = (dir.path / "opener.sh").string();
    // The script writes its argument count and then each argument on a line of its own. It writes
    // to a .part file and renames it, so once args.txt exists it is complete and the polling below
    // cannot read half of it.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > " << out << ".part && mv " << out << ".part " << out << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    World world;
    AppSettings settings;
    settings.linkOpener = script;
    AppServices app(world, settings);
    // If a shell interpreted the address anywhere on its way, one of these forms would run touch
    // and leave the marker file behind.
    std::string url = "https://example.com/a?q=1&x=$(touch%20" + marker + ")`touch " + marker + "`;touch " + marker;
    // Spaces are not allowed in an address; the rest of the shell's syntax must stay inert.
    url.erase(std::remove(url.begin(), url.end(), ' '), url.end());
    ASSERT_TRUE(app.openLink(url));
    // openLink() does not wait for the opener to finish, so poll for its output for up to 500 * 10
    // ms, about five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) usleep(10000);
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(PlatformLinks, AMissingOpenerIsAnErrorLine) {
    World world;
    AppSettings settings;
    settings.linkOpener = "/nonexistent/opener";
    AppServices app(world, settings);
    LogCapture log;
    EXPECT_FALSE(app.openLink("https://example.com/"));
    EXPECT_TRUE(log.containsError("link not opened: cannot start '/nonexistent/opener'"));
}

TEST(PlatformLinks, QueryValuesArePercentEncoded) {
    EXPECT_EQ(percentEncode("a-b_c.d~e"), "a-b_c.d~e");
    // The é is two bytes in UTF-8 and is encoded byte by byte as %C3%A9. The slash is encoded too,
    // because this is for a single value and not for a path.
    EXPECT_EQ(percentEncode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
    EXPECT_EQ(withQuery("https://h/p", "id", "com.x"), "https://h/p?id=com.x");
    // An address that already has a query gets & instead of ?, and the new pair goes in before the
    // fragment.
    EXPECT_EQ(withQuery("https://h/p?a=1#top", "id", "x y"), "https://h/p?a=1&id=x%20y#top");
}

TEST(PlatformApp, SettingsFileGivesThePackageIdAndBadFilesAreNamed) {
    test::TempFolder dir;
    auto write = [&](const std::string& name, const std::string& text) {
        std::string p = (dir.path / name).string();
        std::ofstream(p) << text;
        return p;
    };
    AppSettings s;
    std::string error;
    ASSERT_TRUE(loadAppSettings(write("good.json", R"({"packageId": "com.maker.brawl", "pingPort": 80, "pingMethod": "tcp"})"), s, error)) << error;
    EXPECT_EQ(s.packageId, "com.maker.brawl");
    EXPECT_EQ(s.pingPort, 80);
    EXPECT_EQ(s.pingMethod, PingMethod::Tcp);
    // The file does not mention linkOpener, so the default stays.
    EXPECT_EQ(s.linkOpener, "xdg-open");

    struct Case {
        const char* text;
        const char* expected;
    };
    // Each message names the file and, once the JSON parses, the path of the field. A misspelled
    // field is an error, so a typing slip does not silently leave a default in force.
    for (Case c : {Case{"{", "bad.json: malformed JSON at line 1"},
                   Case{R"({"pingPort": 70000})", "bad.json: /pingPort: expected a port number from 1 to 65535, got 70000"},
                   Case{R"({"packageId": 5})", "bad.json: /packageId: expected a text, got 5"},
                   Case{R"({"pingMetod": "tcp"})", "bad.json: /pingMetod: unknown field \"pingMetod\""}}) {
        SCOPED_TRACE(c.text);
        // Loads into a copy of good settings, to show below that a failed load leaves the package
        // id alone.
        AppSettings kept = s;
        EXPECT_FALSE(loadAppSettings(write("bad.json", c.text), kept, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(kept.packageId, "com.maker.brawl");
    }
    EXPECT_FALSE(loadAppSettings((dir.path / "none.json").string(), s, error));
    EXPECT_NE(error.find("none.json"), std::string::npos);
}

TEST(PlatformApp, ShippedSettingsLoadAndQuitIsAFlagForTheLoop) {
    World world;
    // The capture has to exist before of() creates the services, or errors from loading the
    // shipped settings would go unseen.
    LogCapture log;
    AppServices& app = AppServices::of(world);
    EXPECT_TRUE(log.errors().empty());
    EXPECT_FALSE(app.packageId().empty());
    // A world has one shared instance, so a quit asked for in one place is visible to whoever asks
    // the same world.
    EXPECT_EQ(&AppServices::of(world), &app);
    EXPECT_FALSE(app.quitRequested());
    // quit() only sets the flag. The process keeps running, and the main loop has to look at the
    // flag.
    app.quit();
    EXPECT_TRUE(app.quitRequested());
}

TEST(PlatformReachability, NeedsARouteThroughAnInterfaceThatIsUp) {
    // The texts have the layout of the Linux route tables in /proc/net, so the check can be tested
    // without depending on the machine's own network.
    const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const std::string v4 = header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    // Flags are hexadecimal bits: 1 means the route is up and 2 that it uses a gateway. 0003 has
    // both, while 0002 lacks the up bit and must not count.
    const std::string v4Down = header + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n";
    const std::string v6 = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                           "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     wlan0\n";
    // The loopback route has its up bit set as well, but lo is not among the interfaces passed in,
    // so it does not count as a network.
    const std::string v6Lo = "00000000000000000000000000000001 80 00000000000000000000000000000000 00 "
                             "00000000000000000000000000000000 00000000 00000002 00000000 80200001       lo\n";
    EXPECT_TRUE(hasRouteThrough(v4, "", {"eth0"}));
    EXPECT_FALSE(hasRouteThrough(v4, "", {"wlan0"}));
    EXPECT_FALSE(hasRouteThrough(v4Down, "", {"eth0"}));
    EXPECT_TRUE(hasRouteThrough(header, v6, {"wlan0"}));
    EXPECT_FALSE(hasRouteThrough(header, v6Lo, {"eth0"}));
    EXPECT_FALSE(hasRouteThrough("", "", {}));

    World world;
    AppServices app(world);
    // The check can be replaced, which makes an offline machine testable anywhere.
    app.setReachability([] { return false; });
    EXPECT_FALSE(app.networkReachable());
}

// Returns a loopback port on which nothing listens. Binding to port 0 makes the system pick a free
// one, getsockname() reads which, and closing the socket frees it, so a connect there is refused.
int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

TEST(PlatformPing, TimesATcpConnectAndReportsOnTheGameThread) {
    test::LocalServer server;
    server.start();
    World world;
    AppSettings settings;
    settings.pingMethod = PingMethod::Tcp;
    settings.pingPort = server.port();
    AppServices app(world, settings);

    int calls = 0;
    Ping p = app.ping("127.0.0.1", 2.0f, [&](const PingResult&) { ++calls; });
    // Gives the connect ample time to finish while no frame runs. The ping must still not be done,
    // because the result is handed over only during a frame.
    usleep(50000);
    EXPECT_FALSE(p.done()) << "results wait for the game thread";
    ASSERT_TRUE(test::pumpUntil(world, [&] { return p.done(); }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(p.result().ok) << p.result().error;
    EXPECT_EQ(p.result().method, "tcp");
    EXPECT_GE(p.result().milliseconds, 0.0f);
    // The limit is the two-second timeout passed to ping(), in milliseconds.
    EXPECT_LT(p.result().milliseconds, 2000.0f);

    AppSettings closed = settings;
    closed.pingPort = closedPort();
    AppServices refused(world, closed);
    Ping r = refused.ping("127.0.0.1", 2.0f);
    ASSERT_TRUE(test::pumpUntil(world, [&] { return r.done(); }));
    EXPECT_FALSE(r.result().ok);
    EXPECT_NE(r.result().error.find("refused"), std::string::npos) << r.result().error;
}

TEST(PlatformPing, AutomaticMethodAnswersEitherWay) {
    test::LocalServer server;
    server.start();
    World world;
    AppSettings settings;
    // The ping method is left at its default. The port matters only if the TCP way is taken, and
    // then the local server answers there.
    settings.pingPort = server.port();
    AppServices app(world, settings);
    Ping p = app.ping("127.0.0.1", 2.0f);
    ASSERT_TRUE(test::pumpUntil(world, [&] { return p.done(); }));
    EXPECT_TRUE(p.result().ok) << p.result().method << ": " << p.result().error;
    EXPECT_TRUE(p.result().method == "icmp" || p.result().method == "tcp") << p.result().method;
}

TEST(PlatformPing, IcmpOnlyWhereTheSystemAllowsIt) {
    World world;
    AppSettings settings;
    settings.pingMethod = PingMethod::Icmp;
    AppServices app(world, settings);
    Ping p = app.ping("127.0.0.1", 2.0f);
    ASSERT_TRUE(test::pumpUntil(world, [&] { return p.done(); }));
    EXPECT_EQ(p.result().method, "icmp");
    // Whether a process may send ICMP echo depends on system settings, so both outcomes pass, but
    // a failure must give exactly this reason and must not switch to TCP.
    if (p.result().ok) EXPECT_LT(p.result().milliseconds, 2000.0f);
    else EXPECT_EQ(p.result().error, "ICMP echo is not allowed here");
}

}  // namespace
