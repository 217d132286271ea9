/*
 * Checks how rectangles are packed into a fixed page: where Insert puts them, what it refuses and
 * when a new shelf opens. Each test builds its own packer, so a placement depends only on the
 * inserts that test has made and their order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "backends/media/ShelfPacker.h"

namespace {

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return SDL_HasIntersection(&a, &b) == SDL_TRUE;
}

// Every rectangle placed lies in the page and apart from every other, until the page is full.
TEST(ShelfPacker, PlacesApartWithinThePageUntilItIsFull) {
    engine::ShelfPacker packer(64, 64);
    std::vector<SDL_Rect> placed;
    const SDL_Point sizes[] = {{10, 12}, {7, 7}, {20, 12}, {5, 3}, {30, 20}, {9, 11}, {12, 6}};
    for (int round = 0; round < 40; ++round) {
        const SDL_Point size = sizes[round % 7];
        const auto at = packer.Insert(size.x, size.y);
        // A refusal does not end the loop: a smaller size may still fit.
        if (!at) continue;
        EXPECT_EQ(at->w, size.x);
        EXPECT_EQ(at->h, size.y);
        EXPECT_GE(at->x, 0);
        EXPECT_GE(at->y, 0);
        EXPECT_LE(at->x + at->w, 64);
        EXPECT_LE(at->y + at->h, 64);
        for (const SDL_Rect& other : placed) EXPECT_FALSE(Overlap(*at, other));
        placed.push_back(*at);
    }
    EXPECT_GT(placed.size(), 12u);
    // One cycle of the seven sizes covers 1195 square pixels, so 40 rounds ask for 6999 of the
    // page's 4096.
    EXPECT_LT(placed.size(), 40u) << "a 64 x 64 page cannot hold them all";
    EXPECT_FALSE(packer.Insert(30, 20)) << "full";
    packer.Clear();
    EXPECT_TRUE(packer.Insert(30, 20)) << "emptied whole";
}

TEST(ShelfPacker, RefusesWhatIsLargerThanThePageOrEmpty) {
    engine::ShelfPacker packer(32, 16);
    EXPECT_FALSE(packer.Insert(33, 4));
    EXPECT_FALSE(packer.Insert(4, 17));
    EXPECT_FALSE(packer.Insert(0, 4));
    // Needs the whole page, so the refusals above must have taken no room.
    EXPECT_TRUE(packer.Insert(32, 16));
}

// Short rectangles fill the shelf of their height rather than opening one each.
TEST(ShelfPacker, RectanglesOfOneHeightShareAShelf) {
    engine::ShelfPacker packer(64, 64);
    for (int i = 0; i < 8; ++i) {
        const auto at = packer.Insert(8, 10);
        ASSERT_TRUE(at);
        EXPECT_EQ(at->y, 0) << i;
    }
    const auto next = packer.Insert(8, 10);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->y, 10) << "the first shelf is full";
    // The second shelf still has 56 px of width free, but a height of 2 is not put there; the new
    // shelf starts at 10 + 10.
    const auto small = packer.Insert(8, 2);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->y, 20) << "a much shorter one opens a shelf of its own";
}

}  // namespace
