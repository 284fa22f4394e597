#pragma once
// The common PNG, 8-bit RGB or RGBA, not interlaced, no palette or transparent colour,
// decoded with zlib's inflate: about twice as fast as the general decoder, which every
// other picture (and any file this one doubts) still goes through.
#include <cstdint>
#include <span>
#include <vector>

namespace sb::detail {

// True with the size, 3 or 4 channels and the rows top first; false, with nothing
// promised about the outputs, for anything else (other kinds, damage of any sort).
bool decodePlainPng(std::span<const uint8_t> bytes, int& width, int& height, int& channels, std::vector<uint8_t>& pixels);

}  // namespace sb::detail
