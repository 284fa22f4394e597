#pragma once
// The store page of a promoted app: https only, the Id percent-encoded into the query,
// opened by the platform without a shell.
#include <optional>
#include <string>
#include <string_view>

namespace sb { class World; }

namespace Tessel {

// storeAddress + "/store/apps/details?id=" + the encoded Id; nothing with `error` set
// when the store address is not https or the Id is empty.
std::optional<std::string> storeLink(std::string_view storeAddress, std::string_view id, std::string& error);

// Opens the link through the app services; a refused link is an error line with `prefix`.
void openStorePage(sb::World& world, std::string_view storeAddress, std::string_view id, std::string_view prefix);

}  // namespace Tessel
