#pragma once
#include <cstdint>
#include <limits>

namespace engine {

// Index plus generation: a stale id is detected, never dereferenced.
struct ObjectId {
    std::uint32_t index = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsNull() const { return index == std::numeric_limits<std::uint32_t>::max(); }
};

}  // namespace engine
