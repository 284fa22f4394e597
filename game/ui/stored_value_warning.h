#pragma once
// One warning line per bad stored preference value and run: the screens that read a
// value each time they open would otherwise repeat it on every visit.
#include <string_view>

namespace sb { class World; }

// Logs "<key>: stored value <value> <what>" the first time this key and value are seen.
void warnStoredValue(sb::World& world, std::string_view key, int value, std::string_view what);
