#pragma once

// Counts heap allocations of the benchmark binary (global operator new is replaced in
// AllocCounter.cpp), so a benchmark can report allocations per iteration.

#include <cstdint>

namespace mf::bench {

std::uint64_t AllocationCount();

}  // namespace mf::bench
