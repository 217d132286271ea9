#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// A hash mixed in 64 bits, as a size_t: unchanged where size_t has 64 bits, its halves folded
// together where it has 32 (the web build).
constexpr std::size_t SizeHash(std::uint64_t h) {
    if constexpr (sizeof(std::size_t) < sizeof(std::uint64_t))
        return static_cast<std::size_t>(h ^ (h >> 32));
    else
        return static_cast<std::size_t>(h);
}

}  // namespace engine
