// Nine-sliced images drawn for real: the corners the sprite file marks stay pixel for pixel what
// the picture is at the corner scale whatever size the image takes, the edges and centre stretch,
// and the device's cutting of hidden pixels still shows what lies under see-through corners.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "backends/media/SdlRenderDevice.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "support/HeadlessWorld.h"
#include "tests/engine/BackendTestAssets.h"

using engine::Vec2;

namespace {

// 100 x 100 units, 20 kept on every side. Each corner is a 2 x 2 check of its own two colours,
// so a corner drawn at any other scale, or from another corner, shows at once.
const std::string kChecked =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100"
 data-border-left="20" data-border-right="20" data-border-top="20" data-border-bottom="20">
<rect x="0" y="0" width="100" height="100" fill="#ffffff"/>
<rect x="20" y="0" width="60" height="20" fill="#00ffff"/>
<rect x="20" y="80" width="60" height="20" fill="#ff00ff"/>
<rect x="0" y="20" width="20" height="60" fill="#808000"/>
<rect x="80" y="20" width="20" height="60" fill="#008080"/>
<rect x="0" y="0" width="20" height="20" fill="#ff0000"/><rect x="0" y="0" width="10" height="10" fill="#800000"/>
<rect x="10" y="10" width="10" height="10" fill="#800000"/>
<rect x="80" y="0" width="20" height="20" fill="#00ff00"/><rect x="80" y="0" width="10" height="10" fill="#008000"/>
<rect x="90" y="10" width="10" height="10" fill="#008000"/>
<rect x="0" y="80" width="20" height="20" fill="#0000ff"/><rect x="0" y="80" width="10" height="10" fill="#000080"/>
<rect x="10" y="90" width="10" height="10" fill="#000080"/>
<rect x="80" y="80" width="20" height="20" fill="#ffff00"/><rect x="80" y="80" width="10" height="10" fill="#804000"/>
<rect x="90" y="90" width="10" height="10" fill="#804000"/>
</svg>)";

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kTop{0, 255, 255, 255}, kBottom{255, 0, 255, 255}, kLeft{128, 128, 0, 255},
    kRight{0, 128, 128, 255};

// The canvas of a 414 x 896 window is drawn at a third of its units.
constexpr float kUnitsPerPixel = 2688.0f / 896.0f;

struct ImageShot {
    engine::SurfacePtr shot;
    int left = 0, top = 0, w = 0, h = 0;  // where the image lands, window pixels
};

// One image under a canvas, `w` x `h` pixels, centred in the window, its corners at `perUnit`
// pixels per unit of the art; drawn one frame and rendered.
ImageShot DrawImage(testing_support::HeadlessWorld& world, engine::Image& image, int w, int h, float perUnit,
                    bool sliced, bool mirrored = false) {
    image.size = {static_cast<float>(w) * kUnitsPerPixel, static_cast<float>(h) * kUnitsPerPixel};
    image.sliced = sliced;
    image.borderScale = perUnit * kUnitsPerPixel;
    image.transform().localScale = {mirrored ? -1.0f : 1.0f, 1, 1};
    world.Frames(1);
    ImageShot out;
    out.shot = world.backend->Renderer().Render(world.engine->render().frame());
    out.left = 207 - w / 2, out.top = 448 - h / 2, out.w = w, out.h = h;
    return out;
}

// How many pixels of the `side` x `side` block at (x, y) of `a` differ from the block at (u, v) of `b`.
int BlockDiffers(const SDL_Surface& a, int x, int y, const SDL_Surface& b, int u, int v, int side) {
    int differ = 0;
    for (int dy = 0; dy < side; ++dy)
        for (int dx = 0; dx < side; ++dx)
            differ += !Near(PixelAt(a, x + dx, y + dy), PixelAt(b, u + dx, v + dy), 2);
    return differ;
}

// Pixels of the box that are not `colour`.
int NotOf(const SDL_Surface& s, int x, int y, int w, int h, Rgba colour) {
    int off = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) off += !Near(PixelAt(s, i, j), colour, 6);
    return off;
}

class NineSliced : public ::testing::Test {
protected:
    void SetUp() override {
        world.backend->SetWindowSize({414, 896});
        engine::GameObject& canvas = world.world().CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        image = &world.world().CreateObject("Panel", &canvas.transform()).AddComponent<engine::Image>();
        image->sprite = assets.Svg("checked.svg", kChecked);
    }

    testing_support::HeadlessWorld world;
    BackendTestAssets assets;  // after the world, whose asset root it stands in for
    engine::Image* image = nullptr;
};

}  // namespace

TEST_F(NineSliced, CornersKeepTheirPixelsAndTheRestStretchesAtEverySize) {
    struct Case {
        int w, h;
        float perUnit;
        bool mirrored;
    };
    const Case cases[] = {
        {100, 100, 1, false}, {260, 140, 1, false}, {60, 300, 1, false},
        {300, 200, 2, false}, {48, 44, 1, false},   {260, 140, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.w << " x " << c.h << " at " << c.perUnit << (c.mirrored ? " mirrored" : ""));
        const int art = static_cast<int>(100 * c.perUnit), corner = static_cast<int>(20 * c.perUnit);
        // The whole picture at the corner scale, as the corners should look.
        const ImageShot whole = DrawImage(world, *image, art, art, c.perUnit, false, c.mirrored);
        const ImageShot sliced = DrawImage(world, *image, c.w, c.h, c.perUnit, true, c.mirrored);
        ASSERT_TRUE(whole.shot && sliced.shot);
        const SDL_Surface& a = *sliced.shot;
        const SDL_Surface& b = *whole.shot;
        const int right = sliced.left + c.w - corner, bottom = sliced.top + c.h - corner;
        const int artRight = whole.left + art - corner, artBottom = whole.top + art - corner;
        // Mirrored, both are flipped: the corners still match where they land.
        EXPECT_EQ(BlockDiffers(a, sliced.left, sliced.top, b, whole.left, whole.top, corner), 0);
        EXPECT_EQ(BlockDiffers(a, right, sliced.top, b, artRight, whole.top, corner), 0);
        EXPECT_EQ(BlockDiffers(a, sliced.left, bottom, b, whole.left, artBottom, corner), 0);
        EXPECT_EQ(BlockDiffers(a, right, bottom, b, artRight, artBottom, corner), 0);

        // Between the corners, one colour each, a pixel clear of where filtering meets a corner.
        const int spanW = c.w - 2 * corner - 2, spanH = c.h - 2 * corner - 2;
        const Rgba left = c.mirrored ? kRight : kLeft, rightSide = c.mirrored ? kLeft : kRight;
        EXPECT_EQ(NotOf(a, sliced.left + corner + 1, sliced.top + 1, spanW, corner - 2, kTop), 0);
        EXPECT_EQ(NotOf(a, sliced.left + corner + 1, bottom + 1, spanW, corner - 2, kBottom), 0);
        EXPECT_EQ(NotOf(a, sliced.left + 1, sliced.top + corner + 1, corner - 2, spanH, left), 0);
        EXPECT_EQ(NotOf(a, right + 1, sliced.top + corner + 1, corner - 2, spanH, rightSide), 0);
        EXPECT_EQ(NotOf(a, sliced.left + corner + 1, sliced.top + corner + 1, spanW, spanH, kWhite), 0);
        // Nothing outside the image.
        EXPECT_EQ(NotOf(a, sliced.left - 3, sliced.top - 3, c.w + 6, 3, kBlack), 0);
        EXPECT_EQ(NotOf(a, sliced.left - 3, sliced.top + c.h, c.w + 6, 3, kBlack), 0);
    }
}

TEST_F(NineSliced, ImageSmallerThanItsCornersSharesThemOut) {
    // 30 x 24 pixels for corners of 20 + 20: each side gets its share, and no edge or centre shows.
    const ImageShot drawn = DrawImage(world, *image, 30, 24, 1, true);
    ASSERT_TRUE(drawn.shot);
    const SDL_Surface& s = *drawn.shot;
    const int x0 = drawn.left, y0 = drawn.top, x1 = drawn.left + 29, y1 = drawn.top + 23;
    EXPECT_TRUE(Near(PixelAt(s, x0 + 1, y0 + 1), {128, 0, 0, 255}, 6));
    EXPECT_TRUE(Near(PixelAt(s, x1 - 1, y0 + 1), {0, 255, 0, 255}, 6));
    EXPECT_TRUE(Near(PixelAt(s, x0 + 1, y1 - 1), {0, 0, 255, 255}, 6));
    EXPECT_TRUE(Near(PixelAt(s, x1 - 1, y1 - 1), {128, 64, 0, 255}, 6));
    // Half each: the left corner's light check ends at 15 pixels, where the right one's dark check begins.
    EXPECT_TRUE(Near(PixelAt(s, x0 + 14, y0 + 1), {255, 0, 0, 255}, 16));
    EXPECT_TRUE(Near(PixelAt(s, x0 + 15, y0 + 1), {0, 128, 0, 255}, 16));
    EXPECT_TRUE(Near(PixelAt(s, x0 + 1, y0 + 11), {255, 0, 0, 255}, 16));
    EXPECT_TRUE(Near(PixelAt(s, x0 + 1, y0 + 12), {0, 0, 128, 255}, 16));
    int others = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (const Rgba colour : {kWhite, kTop, kBottom, kLeft, kRight})
                others += Near(PixelAt(s, x, y), colour, 6);
    EXPECT_EQ(others, 0);
}

TEST_F(NineSliced, SpriteWithoutBordersStretchesWhole) {
    // A plain picture asked to slice draws exactly as it would unsliced.
    image->sprite = assets.SvgRect("plain.svg", 50, 50, "#2a9d8f");
    const ImageShot plain = DrawImage(world, *image, 240, 120, 1, false);
    const ImageShot sliced = DrawImage(world, *image, 240, 120, 1, true);
    ASSERT_TRUE(plain.shot && sliced.shot);
    EXPECT_EQ(BlockDiffers(*sliced.shot, 0, 0, *plain.shot, 0, 0, 414), 0);
}

namespace {

// An opaque rounded card: its corners outside the rounding are see-through.
const std::string kRounded =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100"
 data-border-left="24" data-border-right="24" data-border-top="24" data-border-bottom="24">
<rect x="0" y="0" width="100" height="100" rx="20" fill="#2040c0"/></svg>)";

}  // namespace

TEST(NineSlicedDevice, OpaquePartsHideWhatIsUnderWhileSeeThroughCornersShowIt) {
    BackendTestAssets assets;
    const engine::AssetId card = assets.Svg("rounded.svg", kRounded);
    engine::SurfacePtr surface = engine::MakeArgbSurface(414, 896);
    engine::RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer);
    engine::SdlRenderDevice device(renderer.get(), nullptr);
    // The red stops short of the foot of the screen, so that it is filled and not the clear.
    constexpr std::uint64_t kRed = 414u * 880u, kCard = 300u * 200u;
    for (const float alpha : {1.0f, 0.5f}) {
        SCOPED_TRACE(testing::Message() << "card alpha " << alpha);
        engine::DrawList frame;
        frame.viewport = {0, 0, 414, 896};
        engine::DrawCommand under;
        under.x = 207, under.y = 440, under.w = 414, under.h = 880;
        under.color = engine::Color::Rgb(0xff0000);
        engine::DrawCommand over;
        over.texture = card;
        over.x = 207, over.y = 448, over.w = 300, over.h = 200;
        over.color = engine::Color{1, 1, 1, alpha};
        over.slice = {1, 1};
        frame.commands = {under, over};
        engine::SurfacePtr shot = device.Render(frame);
        ASSERT_TRUE(shot);
        // Inside the rounding of each corner the red shows; a pixel in from the edge the card does.
        for (const auto& [x, y] :
             {std::pair{57, 348}, std::pair{356, 348}, std::pair{57, 547}, std::pair{356, 547}})
            EXPECT_TRUE(Near(PixelAt(*shot, x, y), {255, 0, 0, 255})) << x << "," << y;
        const Rgba middle = alpha == 1.0f ? Rgba{0x20, 0x40, 0xc0, 255} : Rgba{0x8f, 0x20, 0x60, 255};
        for (const auto& [x, y] :
             {std::pair{207, 448}, std::pair{60, 448}, std::pair{207, 351}, std::pair{300, 540}})
            EXPECT_TRUE(Near(PixelAt(*shot, x, y), middle)) << x << "," << y;
        // An opaque card leaves the red under it unfilled; a see-through one cannot.
        if (alpha == 1.0f)
            EXPECT_LT(device.LastFramePixels(), kRed + kCard / 4);
        else
            EXPECT_GE(device.LastFramePixels(), kRed + kCard * 9 / 10);
    }
}

TEST_F(NineSliced, TurnedImageTurnsItsPiecesAboutItsCentre) {
    // At the art's own size slicing changes nothing, turned or not.
    image->transform().localRotation = 30;
    const ImageShot plain = DrawImage(world, *image, 100, 100, 1, false);
    const ImageShot sliced = DrawImage(world, *image, 100, 100, 1, true);
    ASSERT_TRUE(plain.shot && sliced.shot);
    int far = 0, ink = 0;
    for (int y = 348; y < 548; ++y)
        for (int x = 107; x < 307; ++x) {
            ink += !Near(PixelAt(*plain.shot, x, y), kBlack, 24);
            far += !Near(PixelAt(*sliced.shot, x, y), PixelAt(*plain.shot, x, y), 48);
        }
    EXPECT_GT(ink, 9000);
    EXPECT_LT(far, ink / 50);
}

TEST_F(NineSliced, SizeMovingEveryFrameNeverBorrowsTheOtherKindOfRaster) {
    // A size seen for one frame is drawn from the nearest raster made; a sliced image must not take
    // a plain one's, nor a plain image a sliced one's. 30 pixels in, the top edge shows sliced.
    for (const bool slicedFirst : {true, false}) {
        SCOPED_TRACE(slicedFirst ? "sliced, then plain" : "plain, then sliced");
        for (int i = 0; i < 3; ++i) DrawImage(world, *image, 260, 140, 1, slicedFirst);
        const ImageShot next = DrawImage(world, *image, 264, 140, 1, !slicedFirst);
        ASSERT_TRUE(next.shot);
        EXPECT_EQ(Near(PixelAt(*next.shot, next.left + 30, next.top + 3), kTop, 6), !slicedFirst);
    }
}
