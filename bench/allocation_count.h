#pragma once
// Heap allocations made by this process so far (every operator new), for benchmarks
// that report allocations per iteration.
#include <cstdint>

namespace bench {

uint64_t allocations();

}  // namespace bench
