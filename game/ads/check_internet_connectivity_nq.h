#pragma once
// The online check before an advert: a ping of the configured address that counts as
// online when it answers within 120 ms. One check runs at a time; a request made while
// one runs is dropped (its callback never runs). The first one made serves everybody.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/online/app_services.h"

class CheckInternetConnectivity_Nq : public sb::Component {
public:
    std::string address = "8.8.8.8";  // a public server
    float timeOut = 1;                // s of game time a ping may take
    float tempTime = 0;               // time spent on the current ping, s
    bool busy = false;

    static constexpr float kFastMs = 120;

    template <class Visit> void fields(Visit& v) {
        v("address", address);
        v("timeOut", timeOut);
    }

    using Callback = std::function<void(bool online, const sb::PingResult& ping)>;
    // Starts a ping; tests put their own to control its answer and timing.
    using Pinger = std::function<sb::Ping(const std::string& address, float timeoutSeconds)>;
    Pinger pinger;

    // The world's serving instance, or none.
    static CheckInternetConnectivity_Nq* instance(sb::World& world);

    void awake() override;
    void onDestroy() override;

    void CheckInternetConnection(Callback callback);
    void CheckPing(const std::string& ip, Callback callback);

private:
    sb::Routine pingRoutine(std::string ip, Callback callback, bool guarded);
};
