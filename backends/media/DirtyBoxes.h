#pragma once
#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

// Where a frame differs from the one before: a few boxes that never overlap, each rounded out
// to whole 32-pixel cells.
class DirtyBoxes {
public:
    static constexpr std::size_t kMost = 4;

    void Clear() { count_ = 0; }
    // Takes in `r`, within `bounds`; boxes that come to overlap are merged, and past kMost
    // the two whose merging grows least.
    void Add(const SDL_Rect& r, const SDL_Rect& bounds);
    std::span<const SDL_Rect> Boxes() const { return {boxes_.data(), count_}; }
    bool Empty() const { return count_ == 0; }
    std::uint64_t Area() const;

private:
    void Merge(std::size_t a, std::size_t b);

    std::array<SDL_Rect, kMost + 1> boxes_{};
    std::size_t count_ = 0;
};

}  // namespace engine
