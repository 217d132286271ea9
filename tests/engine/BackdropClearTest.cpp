/*
 * Renders small frames through an SdlRenderDevice over a 128 by 64 software surface, then checks
 * three pixels and the number of pixels the device reports as filled. A case supplies a command
 * list and a viewport and gets a device of its own, so no count or kept picture carries over from
 * the case before. The count is what tells a clear from a fill, since both leave the same colours
 * on the surface.
 */
#include <gtest/gtest.h>

#include <vector>

#include "backends/media/SdlRenderDevice.h"
#include "tests/engine/BackendTestAssets.h"

using engine::Color;
using engine::DrawCommand;
using engine::DrawList;

namespace {

// x and y are the centre of the quad, so (64, 32, 128, 64) covers the surface exactly. The texture
// is left at its default, which gives a plain colour.
DrawCommand Plain(float x, float y, float w, float h, Color color) {
    DrawCommand c;
    c.x = x, c.y = y, c.w = w, c.h = h;
    c.color = color;
    return c;
}

}  // namespace

// An opaque plain quad over the whole viewport is drawn as the clear: the frame looks as it
// did filled, and the quad is no longer counted among what the rasteriser fills.
TEST(BackdropClear, AnOpaqueFullScreenQuadBecomesTheClearAndLooksTheSame) {
    BackendTestAssets assets;
    const engine::AssetId red = assets.SvgRect("red.svg", 20, 20, "#ff0000");
    const DrawCommand cream = Plain(64, 32, 128, 64, Color::Rgb(0xfff3e0));
    DrawCommand spot = Plain(20, 20, 10, 10, Color::Rgb(0x0000ff));
    DrawCommand picture = Plain(64, 32, 128, 64, Color::White());
    picture.texture = red;
    // Half-transparent black halves what lies under it: cream ff f3 e0 becomes 80 7a 70, and the
    // blue spot becomes 00 00 80.
    const DrawCommand veil = Plain(64, 32, 128, 64, Color{0, 0, 0, 0.5f});
    const DrawCommand glass = Plain(64, 32, 128, 64, Color{1, 1, 1, 0.5f});
    struct Case {
        const char* name;
        std::vector<DrawCommand> commands;
        engine::Rect viewport;
        Rgba corner, middle, inSpot;  // at (2, 2), (64, 32) and (20, 20)
        std::uint64_t filled;         // pixels filled with sprites (an opaque one hides what it covers)
    };
    // The spot is 10 by 10. Under it the glass fills 128 * 64 = 8192 pixels; the opaque spot hides
    // 100 of them and adds its own 100, so that case still expects 8192.
    const std::uint64_t kSpot = 100, kScreen = 128u * 64u;
    const Rgba creamy{0xff, 0xf3, 0xe0, 255}, blue{0, 0, 0xff, 255};
    const Case cases[] = {
        {"backdrop under a spot", {cream, spot}, {}, creamy, creamy, blue, kSpot},
        {"a picture before it is hidden", {picture, cream, spot}, {}, creamy, creamy, blue, kSpot},
        {"a veil after it shades it",
         {cream, spot, veil},
         {},
         {0x80, 0x7a, 0x70, 255},
         {0x80, 0x7a, 0x70, 255},
         {0, 0, 0x80, 255},
         kSpot},
        {"letterboxed, the bars stay black",
         {cream, spot},
         {0, 8, 128, 48},
         {0, 0, 0, 255},
         creamy,
         blue,
         kSpot},
        {"a see-through quad is blended, not cleared",
         {glass, spot},
         {},
         {0x80, 0x80, 0x80, 255},
         {0x80, 0x80, 0x80, 255},
         blue,
         kScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SurfacePtr surface = engine::MakeArgbSurface(128, 64);
        engine::RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
        ASSERT_TRUE(renderer);
        engine::SdlRenderDevice device(renderer.get(), nullptr);
        DrawList frame;
        frame.clear = Color::Rgb(0x000000);
        frame.viewport = c.viewport;
        frame.commands = c.commands;
        engine::SurfacePtr shot = device.Render(frame);
        ASSERT_TRUE(shot);
        EXPECT_TRUE(Near(PixelAt(*shot, 2, 2), c.corner, 2));
        EXPECT_TRUE(Near(PixelAt(*shot, 64, 32), c.middle, 2));
        EXPECT_TRUE(Near(PixelAt(*shot, 20, 20), c.inSpot, 2));
        EXPECT_EQ(device.LastFramePixels(), c.filled);
    }
}
