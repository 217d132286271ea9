// The cover of a turned sprite: every pixel with something in it (and the one around it, which
// filtering reads) is inside, the empty cells between the rays are left out, and the triangles
// land where SDL_RenderCopyEx would put the turned quad's corners.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "backends/media/CoverMesh.h"
#include "backends/media/SdlHandles.h"

using engine::CoverMesh;

namespace {

// A plus sign of two bars 20 pixels thick across a transparent square.
engine::SurfacePtr Plus(int side) {
    engine::SurfacePtr surface = engine::MakeArgbSurface(side, side);
    SDL_FillRect(surface.get(), nullptr, 0);
    // On cell edges, so that only the pixel around the ink brings the next cells in.
    const SDL_Rect across{0, side / 2, side, 20}, down{side / 2, 0, 20, side};
    SDL_FillRect(surface.get(), &across, 0x80ffd166u);
    SDL_FillRect(surface.get(), &down, 0x80ffd166u);
    return surface;
}

bool Covered(const std::vector<SDL_Rect>& cover, int x, int y) {
    const SDL_Point p{x, y};
    for (const SDL_Rect& r : cover)
        if (SDL_PointInRect(&p, &r)) return true;
    return false;
}

}  // namespace

TEST(CoverMesh, CoversEveryInkedPixelAndItsNeighboursAndLeavesTheEmptyCornersOut) {
    engine::SurfacePtr plus = Plus(320);
    const std::vector<SDL_Rect> cover = CoverMesh::Of(*plus);
    ASSERT_FALSE(cover.empty());
    long area = 0;
    for (const SDL_Rect& r : cover) area += static_cast<long>(r.w) * r.h;
    EXPECT_LT(area, 320L * 320L / 2);
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 320; ++x) {
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= 320 || ny >= 320) continue;
                    near |= (static_cast<const std::uint32_t*>(plus->pixels)[ny * 320 + nx] >> 24) != 0;
                }
            if (near) {
                ASSERT_TRUE(Covered(cover, x, y)) << x << "," << y;
            }
        }
    EXPECT_FALSE(Covered(cover, 10, 10));
    EXPECT_FALSE(Covered(cover, 310, 310));
}

TEST(CoverMesh, AQuadThatIsMostlyFullOrSmallIsDrawnWhole) {
    engine::SurfacePtr full = engine::MakeArgbSurface(320, 320);
    SDL_FillRect(full.get(), nullptr, 0xff102030u);
    EXPECT_TRUE(CoverMesh::Of(*full).empty());
    EXPECT_TRUE(CoverMesh::Of(*Plus(64)).empty());
}

TEST(CoverMesh, TrianglesTurnClockwiseAboutTheCentreAndFlip) {
    const SDL_Rect whole{0, 0, 100, 50};
    const SDL_FRect dst{100, 100, 200, 100};  // centre (200, 150)
    struct Case {
        double degrees;
        bool flipX;
        SDL_FPoint topLeft;  // where the raster's top-left corner lands
    };
    for (const Case& c : {Case{0, false, {100, 100}}, Case{90, false, {250, 50}},
                          Case{180, false, {300, 200}}, Case{0, true, {300, 100}}}) {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        CoverMesh::Triangles({&whole, 1}, 100, 50, dst, c.degrees, c.flipX, false, {1, 2, 3, 4}, vertices,
                             indices);
        ASSERT_EQ(vertices.size(), 4u);
        ASSERT_EQ(indices.size(), 6u);
        EXPECT_NEAR(vertices[0].position.x, c.topLeft.x, 1e-3) << c.degrees;
        EXPECT_NEAR(vertices[0].position.y, c.topLeft.y, 1e-3) << c.degrees;
        EXPECT_FLOAT_EQ(vertices[0].tex_coord.x, 0);
        EXPECT_FLOAT_EQ(vertices[2].tex_coord.x, 1);
        EXPECT_EQ(vertices[3].color.a, 4);
    }
}
