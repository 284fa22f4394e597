#pragma once
// The names of the object templates directly in a content folder, the overlay's too,
// for error lines that list what could have been chosen.
#include <string>
#include <string_view>

namespace sb {

// "Brawler, Heavy, Kicker": sorted, each once; "none" when there are none.
std::string templateNamesIn(std::string_view folder);

}  // namespace sb
