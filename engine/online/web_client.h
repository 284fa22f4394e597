#pragma once
// GET requests that never block the game thread. Transfers run on one worker thread;
// results come back to the game thread at the start of a frame, where the callback
// runs and routines waiting on the request resume.
//
//   WebRequest r = WebClient::of(world()).get(url);
//   WebResponse res = co_await r;   // inside a routine
//   if (!res.ok()) logError("download failed: ", res.error);
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/routine.h"

namespace sb {

class World;

struct WebResponse {
    int status = 0;          // HTTP status; 0 when no answer came
    std::string body;        // the bytes as received (text or binary)
    std::string error;       // empty on success: the transfer failed or the status was 400 or more

    bool ok() const { return error.empty(); }
};

struct WebRequestLimits {
    float timeoutSeconds = 15;            // whole transfer, connect included; see boundedTimeout
    size_t maxBytes = 16u << 20;          // a longer response ends as an error
    int maxRedirects = 5;
};

class WebRequest {
public:
    struct State;

    WebRequest() = default;
    explicit WebRequest(std::shared_ptr<State> s) : state_(std::move(s)) {}

    bool valid() const { return bool(state_); }
    bool done() const;
    // Empty until done.
    const WebResponse& response() const;

    // Waits, checked once per frame, until the response has arrived.
    struct Awaiter : WaitAwaiter {
        std::shared_ptr<State> state;
        explicit Awaiter(std::shared_ptr<State> s);
        bool await_ready() noexcept;
        WebResponse await_resume();
    };
    Awaiter operator co_await() const { return Awaiter(state_); }

private:
    std::shared_ptr<State> state_;
};

class WebClient {
public:
    explicit WebClient(World& world, WebRequestLimits defaults = {});
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // The world's client, made on first use.
    static WebClient& of(World& world);

    using Callback = std::function<void(const WebResponse&)>;
    // Only http and https addresses are fetched; any other fails like a transfer.
    // The callback always runs later, on the game thread, never inside get().
    WebRequest get(std::string url, Callback onDone = {});
    WebRequest get(std::string url, const WebRequestLimits& limits, Callback onDone = {});

    // Hands finished results over; the world's frame start calls this.
    void deliver();
    size_t inFlight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The time-out a transfer or ping really gets, s: 1 ms to an hour, so a huge value
// cannot overflow into an instant time-out; NaN and values of 0 or less get 1 ms.
float boundedTimeout(float seconds);

// Whether `url` is an http or https address with a host and no spaces or control bytes.
bool isWebAddress(std::string_view url);
// The address without its query, fragment and user part, for log lines.
std::string addressForLog(std::string_view url);

}  // namespace sb
