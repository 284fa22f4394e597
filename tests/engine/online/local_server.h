#pragma once
// A cpp-httplib server on 127.0.0.1 at a free port, serving on its own thread.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/world.h"

namespace sb::test {

class LocalServer {
public:
    httplib::Server server;

    LocalServer() = default;
    ~LocalServer() { stop(); }

    void start() {
        // Close after each answer, so stopping never waits for an idle keep-alive.
        server.set_keep_alive_max_count(1);
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void stop() {
        if (thread_.joinable()) {
            server.stop();
            thread_.join();
        }
    }
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int port_ = 0;
    std::thread thread_;
};

// Runs frames until `done` holds or about `limitSeconds` of wall time went by.
template <class Done>
bool pumpUntil(World& world, Done done, double limitSeconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        world.frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace sb::test
