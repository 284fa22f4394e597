#pragma once
// Counts the program's operator new calls, so a benchmark can report what a step
// allocates. Bullet's own allocations go through malloc and are not counted.
#include <cstdint>

namespace bench {

uint64_t allocations();

}  // namespace bench
