/*
 * Measures the connection by pinging an address and reports the verdict through a callback. The
 * first checker to awake fills a per-world slot, which instance reads and onDestroy empties; only
 * awake fills it again. Both public checks run the same routine, but only CheckInternetConnection
 * takes the busy flag.
 */
#include "game/ads/check_internet_connectivity_nq.h"

#include <memory>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"

[[maybe_unused]] static const auto connectivityType =
    sb::registerComponent<CheckInternetConnectivity_Nq>("CheckInternetConnectivity_Nq");

namespace {

struct ServingChecker {
    sb::Ref<CheckInternetConnectivity_Nq> checker;
};

ServingChecker& serving(sb::World& w) {
    if (auto* s = w.service<ServingChecker>()) return *s;
    return w.setService(std::make_unique<ServingChecker>());
}

}  // namespace

CheckInternetConnectivity_Nq* CheckInternetConnectivity_Nq::instance(sb::World& world) {
    auto* s = world.service<ServingChecker>();
    return s ? s->checker.get() : nullptr;
}

void CheckInternetConnectivity_Nq::awake() {
    ServingChecker& s = serving(world());
    if (!s.checker) s.checker = this;
}

void CheckInternetConnectivity_Nq::onDestroy() {
    if (auto* s = world().service<ServingChecker>(); s && s->checker.get() == this) s->checker = nullptr;
}

void CheckInternetConnectivity_Nq::CheckInternetConnection(Callback callback) {
    if (busy) return;
    busy = true;
    startRoutine(pingRoutine(address, std::move(callback), true), "Ping");
}

void CheckInternetConnectivity_Nq::CheckPing(const std::string& ip, Callback callback) {
    startRoutine(pingRoutine(ip, std::move(callback), false));
}

// The address and callback are taken by value because the coroutine outlives the call that started
// it.
sb::Routine CheckInternetConnectivity_Nq::pingRoutine(std::string ip, Callback callback, bool guarded) {
    sb::Ping ping = pinger ? pinger(ip, timeOut) : sb::AppServices::of(world()).ping(ip, timeOut);
    while (!ping.done() && tempTime < timeOut) {
        tempTime += time().deltaTime;
        co_await sb::endOfFrame();
    }
    // Cleared before the callback, so the callback may itself request a new check.
    if (guarded) busy = false;
    // Must be read before tempTime is reset. A reply that lands as the time runs out still counts
    // as timed out.
    const bool timedOut = tempTime >= timeOut;
    tempTime = 0;
    sb::PingResult result = ping.done() ? ping.result() : sb::PingResult{true, false, 0, {}, "timed out"};
    // The limit is strict: 119 ms is online, 120 ms is not.
    const bool online = !timedOut && result.ok && result.milliseconds < kFastMs;
    if (callback) callback(online, result);
}
