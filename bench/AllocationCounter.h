#pragma once
#include <cstdint>

// Counts every heap allocation of the process (operator new is replaced in AllocationCounter.cpp).
namespace bench {
std::uint64_t Allocations();
}
