#pragma once
// The downloaded list of promoted apps, as the three promotion handlers read it. The
// text comes from the network, so every size is bounded and every app checked before
// anything is shown, fetched or written.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tessel {

struct AppItem {
    std::string AppTitle;
    std::string IconUrl;
    std::string Id;  // store identifier, like the running app's package identifier
};

struct PromoDescriptor {
    int AppsCount = 0;  // Items.size(): an app's position there is its index everywhere
    int Version = 0;
    std::vector<AppItem> Items;
};

struct DescriptorLimits {
    static constexpr size_t kMaxBytes = 1u << 20;     // a whole descriptor
    static constexpr size_t kMaxIconBytes = 512u << 10;
    static constexpr size_t kMaxApps = 100;           // more are dropped
    static constexpr size_t kMaxTitle = 120;          // bytes
    static constexpr size_t kMaxId = 255;
    static constexpr size_t kMaxUrl = 2048;
};

inline constexpr std::string_view KEY_VERSION = "Version";
inline constexpr std::string_view KEY_APPLIST = "AppsList";
inline constexpr std::string_view KEY_ANDROID = "-Android";
inline constexpr std::string_view KEY_IOS = "-iOS";  // another platform's list, never read

// Nothing when the text is no descriptor (not JSON, too long, no integer "Version", no
// app array): `error` then says why. Apps with a missing, oversized or unsafe value are
// left out and listed in `warning` (one line), as are apps past kMaxApps.
std::optional<PromoDescriptor> parsePromoDescriptor(std::string_view text, std::string& error, std::string& warning);

}  // namespace Tessel
