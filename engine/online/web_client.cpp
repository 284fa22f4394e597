/*
 * Fetches http and https addresses on one worker thread and hands the answers back on the game
 * thread. get() files a State under a fresh id and queues a Transfer; the worker drives it through
 * libcurl and pushes a Finished result, and deliver(), hooked to the frame start, finds the State
 * by that id, marks it done and runs the callback. The threads share the two queues and the stop
 * flag under the mutex, plus the atomic multi handle through which the game thread wakes a polling
 * worker.
 */
#include "engine/online/web_client.h"

#include <atomic>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/online/detail/curl_library.h"

namespace sb {

// Shared by the WebRequest handles and the client's waiting map, so a result outlives the client.
// The worker never touches it and knows only the id, which is why it needs no lock.
struct WebRequest::State {
    WebResponse response;
    bool done = false;
    WebClient::Callback onDone;
};

bool WebRequest::done() const { return state_ && state_->done; }

const WebResponse& WebRequest::response() const {
    static const WebResponse none;
    return state_ ? state_->response : none;
}

// Captures the state by value, so the wait condition stays valid even if the WebRequest itself is
// gone. An empty request counts as done and yields the "no request" error.
WebRequest::Awaiter::Awaiter(std::shared_ptr<State> s)
    : WaitAwaiter(RoutineWait::Condition, 0, [s] { return !s || s->done; }), state(std::move(s)) {}

bool WebRequest::Awaiter::await_ready() noexcept { return !state || state->done; }

WebResponse WebRequest::Awaiter::await_resume() {
    if (!state) return WebResponse{0, {}, "no request"};
    return state->response;
}

namespace {

// Only s is lowered, so the prefix has to be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// One request as the worker sees it. libcurl keeps raw pointers to the object, its body and its
// errorBuffer, so it must stay at one address until the easy handle is cleaned up; hence the
// unique_ptr around it.
struct Transfer {
    uint64_t id = 0;
    std::string url;
    WebRequestLimits limits;
    CURL* easy = nullptr;
    std::string body;
    bool overflow = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct Finished {
    uint64_t id;
    WebResponse response;
};

// Checks before appending, so the body never grows past the limit: with maxBytes 1000 and 900
// bytes held, a block of 100 fits and one of 101 ends the transfer.
size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->limits.maxBytes) {
        t->overflow = true;
        return 0;  // curl ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

std::string formatSeconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(s));
    return buf;
}

}  // namespace

// Clamps to between 0.001 and 3600 s. The lower end matters because libcurl takes a timeout of 0
// ms as no timeout at all; 0 or a negative value becomes 1 ms here.
float boundedTimeout(float seconds) {
    constexpr float kShortest = 0.001f, kLongest = 3600;
    if (!(seconds > kShortest)) return kShortest;  // NaN too
    return seconds < kLongest ? seconds : kLongest;
}

bool isWebAddress(std::string_view url) {
    size_t schemeLen;
    if (startsWithNoCase(url, "http://")) schemeLen = 7;
    else if (startsWithNoCase(url, "https://")) schemeLen = 8;
    else return false;
    // Spaces, control characters and DEL are refused anywhere in the address; bytes above 0x7f
    // pass.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    size_t hostEnd = url.find_first_of("/?#", schemeLen);
    std::string_view authority = url.substr(schemeLen, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - schemeLen);
    // The host starts after the last '@', so a user part does not count as one: the authority
    // "user@:80" leaves ":80", which has no host name and is refused.
    size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

// Drops everything from the first '?' or '#', and the user part before the last '@' of the
// authority, so that passwords and query values stay out of the log. Text without "://" is only
// cut at '?' or '#'.
std::string addressForLog(std::string_view url) {
    std::string_view rest = url;
    size_t cut = rest.find_first_of("?#");
    if (cut != std::string_view::npos) rest = rest.substr(0, cut);
    size_t scheme = rest.find("://");
    if (scheme != std::string_view::npos) {
        size_t start = scheme + 3;
        size_t hostEnd = rest.find('/', start);
        std::string_view authority = rest.substr(start, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - start);
        size_t at = authority.rfind('@');
        if (at != std::string_view::npos)
            return std::string(rest.substr(0, start)) + std::string(rest.substr(start + at + 1));
    }
    return std::string(rest);
}

struct WebClient::Impl {
    World& world;
    WebRequestLimits defaults;
    uint64_t lastId = 0;
    std::unordered_map<uint64_t, std::shared_ptr<WebRequest::State>> waiting;  // game thread only

    std::mutex mutex;  // guards incoming, finished, stop
    std::condition_variable idle;  // before libcurl is open, or without it: the worker waits here
    std::deque<std::unique_ptr<Transfer>> incoming;
    std::vector<Finished> finished;
    bool stop = false;
    // Made on the worker once libcurl is open; until then nothing waits in its poll, and
    // what arrives meanwhile is taken when the worker first looks.
    std::atomic<CURLM*> multi = nullptr;
    std::thread worker;

    // The thread starts in the body, after the members it uses have been built.
    Impl(World& w, WebRequestLimits d) : world(w), defaults(d) {
        worker = std::thread([this] { run(); });
    }

    // The order matters: set stop, wake the worker from whichever wait it is in, join it, and only
    // then clean up the multi handle it was using. After the join, waiting can be finished off
    // without a lock. Callbacks are not run for these requests.
    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        idle.notify_one();
        wake();
        worker.join();
        if (CURLM* m = multi.load()) detail::curlLibrary().multi_cleanup(m);
        // Whoever still waits sees an ending rather than waiting forever.
        for (auto& [id, state] : waiting) {
            state->response.error = "cancelled: the web client was shut down";
            state->done = true;
        }
    }

    // Does nothing before the multi handle exists; the worker looks at the queue and the stop flag
    // after storing it, so nothing is lost. A wakeup sent just before the worker polls makes that
    // poll return at once.
    void wake() {
        if (CURLM* m = multi.load()) detail::curlLibrary().multi_wakeup(m);
    }

    void fail(const Transfer& t, const std::string& why) {
        WebResponse r;
        r.error = why;
        std::lock_guard lock(mutex);
        finished.push_back({t.id, std::move(r)});
    }

    // Turns libcurl's outcome into one error text, the most specific first. The status is kept in
    // any case, and an HTTP error of 400 or above keeps its body too, so a caller can read the
    // server's explanation.
    void finish(Transfer& t, CURLcode code) {
        const detail::CurlLibrary& curl = detail::curlLibrary();
        WebResponse r;
        long status = 0;
        curl.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = int(status);
        r.body = std::move(t.body);
        // Tested before the general case: an overflow in writeBody() reaches here as a write
        // error, whose own text would not name the limit.
        if (t.overflow || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "response larger than " + std::to_string(t.limits.maxBytes) + " bytes";
            r.body.clear();
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r.error = "timed out after " + formatSeconds(boundedTimeout(t.limits.timeoutSeconds)) + " s";
        } else if (code == CURLE_TOO_MANY_REDIRECTS) {
            r.error = "more than " + std::to_string(t.limits.maxRedirects) + " redirects";
        } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
            r.error = "redirected to an address that is not http or https";
        } else if (code != CURLE_OK) {
            // The buffer holds the more detailed message when libcurl wrote one; otherwise the
            // general text for the code is used.
            r.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl.easy_strerror(code));
        } else if (status >= 400) {
            r.error = "HTTP " + std::to_string(status);
        }
        std::lock_guard lock(mutex);
        finished.push_back({t.id, std::move(r)});
    }

    void begin(Transfer& t, CURLM* m) {
        const detail::CurlLibrary& curl = detail::curlLibrary();
        CURL* e = curl.easy_init();
        t.easy = e;
        curl.easy_setopt(e, CURLOPT_URL, t.url.c_str());
        curl.easy_setopt(e, CURLOPT_PRIVATE, &t);
        // Keeps libcurl from using signals for timeouts, which do not suit a program with several
        // threads.
        curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed, so their targets need the same restriction as the first address.
        curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl.easy_setopt(e, CURLOPT_MAXREDIRS, long(t.limits.maxRedirects));
        // Covers the whole transfer, redirects included; 2.5 s becomes 2500 ms.
        long ms = std::lround(boundedTimeout(t.limits.timeoutSeconds) * 1000.0);
        curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
        // Lets libcurl stop early when the server announces too long a body; writeBody() covers
        // bodies of unannounced length.
        curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.limits.maxBytes));
        curl.easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // the size limit counts decoded bytes
        curl.easy_setopt(e, CURLOPT_USERAGENT, "Sidebrawl");
        curl.easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, &writeBody);
        curl.easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl.multi_add_handle(m, e);
    }

    // The worker's life: wait for a first request, open libcurl, then loop over taking new
    // requests, moving the transfers on, reporting the finished ones and polling. Only this thread
    // touches the easy handles.
    void run() {
        {
            // Opened at the first request: a start that asks for nothing pays nothing,
            // and one that does loads it beside the window's own libraries later.
            std::unique_lock lock(mutex);
            idle.wait(lock, [this] { return stop || !incoming.empty(); });
            if (stop) return;
        }
        const detail::CurlLibrary& curl = detail::curlLibrary();
        CURLM* m = curl.usable() ? curl.multi_init() : nullptr;
        // Published before the loop first takes the queue, so a request arriving from now on
        // either is found there or wakes the poll.
        multi = m;
        std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
        while (true) {
            std::deque<std::unique_ptr<Transfer>> taken;
            {
                std::lock_guard lock(mutex);
                if (stop) break;
                // Swapped out so that the lock is not held while transfers are set up.
                taken.swap(incoming);
            }
            if (!m) {
                // No library: every request ends at once, saying why; wait for more.
                for (auto& t : taken) fail(*t, curl.usable() ? "libcurl could not start a transfer" : curl.error);
                std::unique_lock lock(mutex);
                idle.wait(lock, [this] { return stop || !incoming.empty(); });
                continue;
            }
            for (auto& t : taken) {
                begin(*t, m);
                CURL* e = t->easy;
                // Moving the unique_ptr leaves the Transfer where it is, so the pointers given to
                // libcurl in begin() stay good.
                active.emplace(e, std::move(t));
            }
            int running = 0;
            curl.multi_perform(m, &running);
            int left = 0;
            while (CURLMsg* msg = curl.multi_info_read(m, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = active.find(msg->easy_handle);
                if (it == active.end()) continue;
                // Reads from the easy handle, so it has to come before the cleanup; the handle
                // leaves the multi before it is freed, and the Transfer goes last because libcurl
                // points into it.
                finish(*it->second, msg->data.result);
                curl.multi_remove_handle(m, msg->easy_handle);
                curl.easy_cleanup(msg->easy_handle);
                active.erase(it);
            }
            // Sleeps until there is network activity, a wakeup or one second has passed, whichever
            // is first.
            curl.multi_poll(m, nullptr, 0, 1000, nullptr);
        }
        // Transfers cut short by stop are released without a result; the destructor gives their
        // requests an ending.
        for (auto& [e, t] : active) {
            curl.multi_remove_handle(m, e);
            curl.easy_cleanup(e);
        }
    }
};

WebClient::WebClient(World& world, WebRequestLimits defaults) : impl_(std::make_unique<Impl>(world, defaults)) {
    world.addHook(Phase::FrameStart, [this] { deliver(); }, this);
}

// Unhooks first, while impl_ still exists; destroying impl_ afterwards stops and joins the worker.
WebClient::~WebClient() {
    impl_->world.removeHooks(this);
}

WebClient& WebClient::of(World& world) {
    if (auto* c = world.service<WebClient>()) return *c;
    return world.setService(std::make_unique<WebClient>(world));
}

WebRequest WebClient::get(std::string url, Callback onDone) {
    return get(std::move(url), impl_->defaults, std::move(onDone));
}

// Call on the game thread: lastId and waiting have no lock. The request is filed in waiting before
// anything is queued, so its result will find it.
WebRequest WebClient::get(std::string url, const WebRequestLimits& limits, Callback onDone) {
    auto state = std::make_shared<WebRequest::State>();
    state->onDone = std::move(onDone);
    uint64_t id = ++impl_->lastId;
    impl_->waiting.emplace(id, state);
    // A refused address takes the normal way back through finished, so its callback also runs from
    // deliver() and not inside get().
    if (!isWebAddress(url)) {
        WebResponse r;
        r.error = "only http and https addresses are fetched, not '" + addressForLog(url) + "'";
        std::lock_guard lock(impl_->mutex);
        impl_->finished.push_back({id, std::move(r)});
        return WebRequest(state);
    }
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->url = std::move(url);
    t->limits = limits;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->incoming.push_back(std::move(t));
    }
    // The worker may be waiting on the condition or in libcurl's poll, so both are signalled.
    impl_->idle.notify_one();
    impl_->wake();
    return WebRequest(state);
}

// Takes the results out under the lock and runs callbacks without it, because a callback may call
// get(), which locks the same mutex. A refusal queued by such a call is delivered on a later run.
void WebClient::deliver() {
    std::vector<Finished> ready;
    {
        std::lock_guard lock(impl_->mutex);
        ready.swap(impl_->finished);
    }
    for (auto& f : ready) {
        auto it = impl_->waiting.find(f.id);
        if (it == impl_->waiting.end()) continue;
        auto state = std::move(it->second);
        // Erased before the callback runs, since a get() inside it may insert into waiting and
        // make the iterator invalid; inFlight() no longer counts this request by then.
        impl_->waiting.erase(it);
        state->response = std::move(f.response);
        state->done = true;
        // Moved out of the state, so whatever the callback captured is released after the call,
        // even a WebRequest that refers back to this state.
        if (auto cb = std::move(state->onDone)) cb(state->response);
    }
}

size_t WebClient::inFlight() const { return impl_->waiting.size(); }

}  // namespace sb
