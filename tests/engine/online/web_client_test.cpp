#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

#include "engine/core/scene_object.h"
#include "engine/online/web_client.h"
#include "local_server.h"

using namespace sb;
using sb::test::LocalServer;
using sb::test::pumpUntil;

namespace {

class WebClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server.server;
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 300 && !released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        s.Get("/pause", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            res.set_content("after a pause", "text/plain");
        });
        // Never ends on its own: only the size limit stops the client.
        s.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                std::string chunk(64 * 1024, 'x');
                return !released && sink.write(chunk.data(), chunk.size());
            });
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(200 * 1024, 'y'), "application/octet-stream");
        });
        s.Get(R"(/hop/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            int n = std::stoi(req.matches[1]);
            if (n == 0) res.set_content("landed", "text/plain");
            else res.set_redirect(server.url("/hop/" + std::to_string(n - 1)));
        });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
        server.start();
    }
    void TearDown() override {
        released = true;
        server.stop();
    }

    WebResponse fetch(const std::string& url, WebRequestLimits limits = {}) {
        WebRequest r = WebClient::of(world).get(url, limits);
        EXPECT_TRUE(pumpUntil(world, [&] { return r.done(); })) << "no answer for " << url;
        return r.response();
    }

    std::atomic<bool> released{false};
    LocalServer server;
    World world;
};

TEST_F(WebClientTest, SuccessArrivesOnTheGameThreadThroughTheCallback) {
    std::thread::id gameThread = std::this_thread::get_id();
    std::thread::id calledOn;
    WebResponse seen;
    WebRequest r = WebClient::of(world).get(server.url("/hello"), [&](const WebResponse& res) {
        calledOn = std::this_thread::get_id();
        seen = res;
    });
    EXPECT_FALSE(r.done());
    ASSERT_TRUE(pumpUntil(world, [&] { return r.done(); }));
    EXPECT_EQ(calledOn, gameThread);
    EXPECT_TRUE(seen.ok()) << seen.error;
    EXPECT_EQ(seen.status, 200);
    EXPECT_EQ(seen.body, "hello");
    EXPECT_EQ(WebClient::of(world).inFlight(), 0u);
}

TEST_F(WebClientTest, FailuresEndAsErrors) {
    struct Case {
        const char* name;
        std::string path;
        WebRequestLimits limits;
        int status;
        std::string error;
    };
    WebRequestLimits quick;
    quick.timeoutSeconds = 0.3f;
    WebRequestLimits small;
    small.maxBytes = 100 * 1024;
    WebRequestLimits fewHops;
    fewHops.maxRedirects = 3;
    const Case cases[] = {
        {"not found", "/missing", {}, 404, "HTTP 404"},
        {"time-out", "/slow", quick, 0, "timed out after 0.3 s"},
        {"endless body", "/endless", small, 200, "response larger than 102400 bytes"},
        {"declared too big", "/big", small, 200, "response larger than 102400 bytes"},
        {"too many redirects", "/hop/5", fewHops, 302, "more than 3 redirects"},
        {"redirect to a file", "/to-file", {}, 302, "redirected to an address that is not http or https"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebResponse r = fetch(server.url(c.path), c.limits);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.error);
        EXPECT_LE(r.body.size(), c.limits.maxBytes);
    }
}

TEST_F(WebClientTest, TimeOutsAreHeldBetweenAMillisecondAndAnHour) {
    struct Case {
        float timeoutSeconds;
        std::string error;  // empty: the answer arrives
    };
    // A pause of 0.1 s outlasts the shortest time-out and no other.
    const Case cases[] = {
        {1e30f, ""},
        {std::numeric_limits<float>::infinity(), ""},
        {std::numeric_limits<float>::max(), ""},
        {0, "timed out after 0.001 s"},
        {-5, "timed out after 0.001 s"},
        {std::numeric_limits<float>::quiet_NaN(), "timed out after 0.001 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeoutSeconds);
        WebRequestLimits limits;
        limits.timeoutSeconds = c.timeoutSeconds;
        WebResponse r = fetch(server.url("/pause"), limits);
        EXPECT_EQ(r.error, c.error);
        if (c.error.empty()) {
            EXPECT_EQ(r.body, "after a pause");
        }
    }
}

TEST_F(WebClientTest, RedirectsWithinTheLimitAreFollowed) {
    WebRequestLimits limits;
    limits.maxRedirects = 3;
    WebResponse r = fetch(server.url("/hop/3"), limits);
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, "landed");
}

TEST_F(WebClientTest, OnlyWebAddressesAreFetchedAndRefusalsComeLater) {
    for (std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://h/", "http://", "http:// spaced/x",
                            "javascript:alert(1)", "HTTP:/no-host"}) {
        SCOPED_TRACE(url);
        bool called = false;
        WebRequest r = WebClient::of(world).get(url, [&](const WebResponse&) { called = true; });
        EXPECT_FALSE(called) << "the callback must not run inside get()";
        world.frame(1.0f / 60.0f);
        EXPECT_TRUE(called);
        EXPECT_NE(r.response().error.find("only http and https"), std::string::npos) << r.response().error;
    }
    EXPECT_TRUE(isWebAddress("HTTPS://Example.com/a?b=c"));
}

TEST_F(WebClientTest, ErrorsNameTheAddressWithoutItsQuery) {
    WebRequest r = WebClient::of(world).get("ftp://user:secret@host/x?key=abc123");
    world.frame(1.0f / 60.0f);
    EXPECT_EQ(r.response().error, "only http and https addresses are fetched, not 'ftp://host/x'");
}

struct Downloader : Component {
    std::string url;
    std::vector<std::string> steps;
    template <class Visit> void fields(Visit&) {}
    Routine download() {
        steps.push_back("asked");
        WebResponse r = co_await WebClient::of(world()).get(url);
        steps.push_back(r.ok() ? "got " + r.body : "failed " + r.error);
    }
};

TEST_F(WebClientTest, ARoutineWaitsForTheResponse) {
    auto* d = world.create("d")->add<Downloader>();
    d->url = server.url("/hello");
    RoutineHandle h = d->startRoutine(d->download(), "Download");
    EXPECT_EQ(d->steps, std::vector<std::string>{"asked"});
    ASSERT_TRUE(pumpUntil(world, [&] { return !h.running(); }));
    EXPECT_EQ(d->steps, (std::vector<std::string>{"asked", "got hello"}));
}

TEST_F(WebClientTest, ShuttingDownEndsWaitsForUnfinishedRequests) {
    WebRequest r;
    {
        World w;
        r = WebClient::of(w).get(server.url("/slow"));
        w.frame(1.0f / 60.0f);
    }
    released = true;
    EXPECT_TRUE(r.done());
    EXPECT_NE(r.response().error.find("cancelled"), std::string::npos);
}

}  // namespace
