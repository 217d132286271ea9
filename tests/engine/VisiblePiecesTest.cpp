// What the SDL device leaves of a quad under the opaque quads drawn after it, and where a
// raster is opaque: the pieces must tile exactly what stays in view.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "backends/media/AlphaBounds.h"
#include "backends/media/SdlHandles.h"
#include "backends/media/VisiblePieces.h"

namespace {

// `fills` is the area the quad paints, `opaque` the part of it that hides what was drawn earlier.
// An empty `opaque` has width and height 0, so Inside is false for every pixel and it hides
// nothing.
struct PieceQuad {
    SDL_Rect fills, opaque;
};

// Pixel by pixel: how many of `pieces` cover (x, y).
int Coverage(const std::vector<SDL_Rect>& pieces, int x, int y) {
    int n = 0;
    // Each comparison adds 0 or 1. Right and bottom edges are exclusive, so pieces that share an
    // edge do not count a pixel twice: x 0 with w 10 covers 0 to 9, and its neighbour starts at
    // 10.
    for (const SDL_Rect& r : pieces) n += x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
    return n;
}

bool Inside(const SDL_Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

TEST(VisiblePieces, EachQuadKeepsExactlyWhatTheOpaqueQuadsAboveLeave) {
    struct Case {
        const char* what;
        std::vector<PieceQuad> quads;  // in draw order; the first is checked
    };
    const Case cases[] = {
        {"nothing above", {{{0, 0, 40, 30}, {}}}},
        {"a hole in the middle", {{{0, 0, 40, 30}, {}}, {{10, 10, 10, 5}, {10, 10, 10, 5}}}},
        {"hidden whole", {{{5, 5, 10, 10}, {}}, {{0, 0, 40, 30}, {0, 0, 40, 30}}}},
        {"two covers across an edge",
         {{{0, 0, 40, 30}, {}}, {{-5, -5, 20, 12}, {-5, -5, 20, 12}}, {{30, 20, 20, 20}, {30, 20, 20, 20}}}},
        {"a translucent quad above hides nothing", {{{0, 0, 40, 30}, {}}, {{0, 0, 40, 30}, {}}}},
        {"its own opaque part hides nothing of it", {{{0, 0, 40, 30}, {0, 0, 40, 30}}}},
        {"only the opaque part of the quad above", {{{0, 0, 40, 30}, {}}, {{0, 0, 40, 30}, {10, 0, 20, 30}}}},
    };
    for (const Case& c : cases) {
        engine::VisiblePieces visible;
        std::vector<std::size_t> index;
        for (const PieceQuad& q : c.quads) index.push_back(visible.Add(q.fills, q.opaque));
        visible.Solve();
        const auto span = visible.Pieces(index[0]);
        const std::vector<SDL_Rect> pieces(span.begin(), span.end());
        const SDL_Rect& fills = c.quads[0].fills;
        // Two extra pixels on each side catch a piece that reaches outside the quad: `seen` starts
        // false there, so the coverage must be 0.
        for (int y = fills.y - 2; y < fills.y + fills.h + 2; ++y) {
            for (int x = fills.x - 2; x < fills.x + fills.w + 2; ++x) {
                bool seen = Inside(fills, x, y);
                // Starting at 1 leaves out the checked quad's own opaque part, which must not hide
                // the quad itself.
                for (std::size_t i = 1; i < c.quads.size(); ++i)
                    seen = seen && !Inside(c.quads[i].opaque, x, y);
                // Equality catches both errors: a gap gives 0 where 1 is due, and overlapping
                // pieces give 2.
                ASSERT_EQ(Coverage(pieces, x, y), seen ? 1 : 0) << c.what << " at " << x << "," << y;
            }
        }
    }
}

TEST(VisiblePieces, CountsWhatIsFilledAndTellsWhatOneQuadHides) {
    engine::VisiblePieces visible;
    const auto half = visible.Add({0, 0, 40, 30}, {});
    const auto hidden = visible.Add({50, 0, 10, 10}, {});
    visible.Add({20, 0, 60, 30}, {20, 0, 60, 30});
    visible.Solve();
    EXPECT_TRUE(visible.Pieces(hidden).empty());
    // The first quad keeps x 0 to 19, which is 20 * 30 = 600 pixels, the second keeps none, and
    // the third keeps all of its 60 * 30 = 1800.
    EXPECT_EQ(visible.FilledPixels(), 20u * 30 + 60u * 30);
    EXPECT_EQ(visible.Fills(half).w, 40);
    EXPECT_TRUE(visible.Covered({30, 5, 10, 10}));
    // x 10 to 19 lie left of the opaque quad, which starts at 20, so a partly hidden rectangle
    // does not count as covered.
    EXPECT_FALSE(visible.Covered({10, 5, 20, 10}));
}

TEST(AlphaBounds, ContentAndTheLargestOpaqueRectangle) {
    engine::SurfacePtr s = engine::MakeArgbSurface(20, 16);
    SDL_FillRect(s.get(), nullptr, 0x00000000u);
    const SDL_Rect seen{3, 2, 12, 10};
    SDL_FillRect(s.get(), &seen, 0x80ff0000u);  // half transparent
    const SDL_Rect solid{5, 4, 8, 5};
    SDL_FillRect(s.get(), &solid, 0xffff0000u);
    // With the strip, columns 5 and 6 are opaque from y 4 to 11: 2 * 8 = 16 pixels against 8 * 5 =
    // 40 for `solid`, so area and not height has to decide.
    const SDL_Rect strip{5, 9, 2, 3};  // taller but narrower: smaller area
    SDL_FillRect(s.get(), &strip, 0xff00ff00u);
    const engine::AlphaBounds b = engine::AlphaBounds::Of(*s);
    EXPECT_TRUE(SDL_RectEquals(&b.content, &seen))
        << b.content.x << "," << b.content.y << " " << b.content.w << "x" << b.content.h;
    EXPECT_TRUE(SDL_RectEquals(&b.opaque, &solid))
        << b.opaque.x << "," << b.opaque.y << " " << b.opaque.w << "x" << b.opaque.h;

    SDL_FillRect(s.get(), nullptr, 0x00000000u);
    const engine::AlphaBounds none = engine::AlphaBounds::Of(*s);
    EXPECT_EQ(none.content.w, 0);
    EXPECT_EQ(none.opaque.w, 0);
}

}  // namespace
