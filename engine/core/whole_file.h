#pragma once
// A file's bytes in one read, sized from the file itself: content files are read whole
// before they are parsed or decoded.
#include <cstdint>
#include <string>
#include <vector>

namespace sb {

// False when the file cannot be opened or read to its end.
bool readWholeFile(const std::string& file, std::string& out);
bool readWholeFile(const std::string& file, std::vector<uint8_t>& out);

}  // namespace sb
