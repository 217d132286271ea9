// Flat art: only flat-coloured convex shapes are taken, and their triangles, turned, cover the
// same pixels in the same colours as the art's raster turned by SDL_RenderCopyEx.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/media/FlatArt.h"
#include "backends/media/ImageFile.h"
#include "backends/media/SdlHandles.h"
#include "backends/media/SdlRenderDevice.h"
#include "tests/engine/BackendTestAssets.h"
#include "tests/engine/SdlTestWindow.h"

using engine::FlatArt;

namespace {

std::string Svg(const std::string& body, const std::string& tag = R"(viewBox="0 0 100 100")") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>)"
           "\n<svg xmlns=\"http://www.w3.org/2000/svg\" " +
           tag + ">\n  <!-- art -->\n" + body + "\n</svg>\n";
}

// Rays, a square and two rings of glow, as the logo's sun is drawn; the rays reach past the
// viewBox, which cuts them.
const std::string kSun = Svg(R"(
  <polygon points="50,50 124,40 124,60" fill="#ffd166" opacity="0.35"/>
  <polygon points="50,50 60,-24 40,-24" fill="#ffd166" opacity="0.35"/>
  <polygon points="50,50 -24,60 -24,40" fill="#ffd166" opacity="0.35"/>
  <polygon points="50,50 90,84 84,90" fill="#ffd166" opacity="0.35"/>
  <rect x="8" y="70" width="14" height="20" fill="#06d6a0"/>
  <circle cx="50" cy="50" r="30" fill="#ffe7a3" opacity="0.6"/>
  <ellipse cx="50" cy="50" rx="20" ry="14" fill="#f81" fill-opacity="0.8"/>)");

// The frame of an ARGB8888 software renderer after `draw`, over an opaque cream.
template <class Draw>
engine::SurfacePtr Drawn(Draw draw) {
    engine::SurfacePtr surface = engine::MakeArgbSurface(240, 240);
    engine::RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    SDL_SetRenderDrawColor(renderer.get(), 0xff, 0xf3, 0xe0, 0xff);
    SDL_RenderClear(renderer.get());
    draw(renderer.get());
    return surface;
}

// The window's renderer, which samples at pixel centres as the game's window does (SDL's
// software triangles sample at corners), drawing into a target that is read back.
class WindowTarget {
public:
    WindowTarget() {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window_ = SDL_CreateWindow("flat art", 0, 0, 240, 240, SDL_WINDOW_HIDDEN);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        target_ = renderer_ ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                                240, 240)
                            : nullptr;
    }
    ~WindowTarget() {
        if (target_) SDL_DestroyTexture(target_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Ready() const { return target_ != nullptr; }
    SDL_Renderer* Renderer() const { return renderer_; }
    template <class Draw>
    engine::SurfacePtr Drawn(Draw draw) {
        SDL_SetRenderTarget(renderer_, target_);
        SDL_SetRenderDrawColor(renderer_, 0xff, 0xf3, 0xe0, 0xff);
        SDL_RenderClear(renderer_);
        draw(renderer_);
        engine::SurfacePtr surface = engine::MakeArgbSurface(240, 240);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch);
        SDL_SetRenderTarget(renderer_, nullptr);
        return surface;
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
};

int Channel(std::uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xff);
}

// Pixels of two frames that differ at all, and by much.
struct Difference {
    int off = 0, far = 0;
};
Difference Compare(const SDL_Surface& a, const SDL_Surface& b) {
    Difference d;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const auto pa = static_cast<const std::uint32_t*>(a.pixels)[y * a.pitch / 4 + x];
            const auto pb = static_cast<const std::uint32_t*>(b.pixels)[y * b.pitch / 4 + x];
            int most = 0;
            for (const int shift : {0, 8, 16})
                most = std::max(most, std::abs(Channel(pa, shift) - Channel(pb, shift)));
            d.off += most > 6;
            d.far += most > 40;
        }
    return d;
}

}  // namespace

TEST(FlatArt, TakesOnlyFlatColouredConvexShapes) {
    struct Case {
        const char* name;
        std::string svg;
        bool flat;
    };
    const Case cases[] = {
        {"the sun", kSun, true},
        {"a size and no viewBox",
         Svg(R"(<rect width="10" height="10" fill="#123"/>)", R"(width="40" height="40")"), true},
        {"shapes closed by their own tags", Svg(R"(<circle cx="5" cy="5" r="4" fill="#123"></circle>)"),
         true},
        {"a path", Svg(R"(<path d="M0 0 L10 0 L10 10 Z" fill="#123"/>)"), false},
        {"a stroke", Svg(R"(<circle cx="5" cy="5" r="4" fill="#123" stroke="#000"/>)"), false},
        {"a transform", Svg(R"svg(<rect width="4" height="4" fill="#123" transform="rotate(5)"/>)svg"),
         false},
        {"a group", Svg(R"(<g><rect width="4" height="4" fill="#123"/></g>)"), false},
        {"a gradient fill", Svg(R"svg(<rect width="4" height="4" fill="url(#g)"/>)svg"), false},
        {"rounded corners", Svg(R"(<rect width="4" height="4" rx="1" fill="#123"/>)"), false},
        {"a concave polygon", Svg(R"(<polygon points="0,0 10,0 5,2 10,10 0,10" fill="#123"/>)"), false},
        {"a polygon winding twice", Svg(R"(<polygon points="50,0 79,90 2,35 97,35 21,90" fill="#123"/>)"),
         false},
        {"a bad number", Svg(R"(<circle cx="5" cy="5x" r="4" fill="#123"/>)"), false},
        {"an odd count of coordinates", Svg(R"(<polygon points="0,0 10,0 5" fill="#123"/>)"), false},
        {"a colour by name", Svg(R"(<circle cx="5" cy="5" r="4" fill="red"/>)"), false},
        {"text", Svg(R"(<rect width="4" height="4" fill="#123"/> hello)"), false},
        {"nine-slice borders",
         Svg(R"(<rect width="4" height="4" fill="#123"/>)", R"(viewBox="0 0 10 10" data-border-left="2")"),
         false},
        {"nothing drawn", Svg(R"(<rect width="4" height="4" fill="none"/>)"), false},
        {"no size", Svg(R"(<rect width="4" height="4" fill="#123"/>)", ""), false},
        {"cut short", Svg(R"(<rect width="4" height="4" fill="#123"/>)").substr(0, 90), false},
    };
    for (const Case& c : cases) EXPECT_EQ(FlatArt::Parse(c.svg).has_value(), c.flat) << c.name;
}

TEST(FlatArt, TurnedTrianglesLookAsTheTurnedRaster) {
    SIPTOSS_NEED_DISPLAY();
    WindowTarget window;
    ASSERT_TRUE(window.Ready()) << SDL_GetError();
    std::optional<FlatArt> art = FlatArt::Parse(kSun);
    ASSERT_TRUE(art);
    engine::SurfacePtr raster = engine::ImageFile::Decode(kSun, true, 200, 200);
    ASSERT_TRUE(raster);
    const SDL_FRect dst{20, 20, 200, 200};
    for (const double degrees : {0.0, 17.0, 30.0, 135.0}) {
        SCOPED_TRACE(degrees);
        const engine::SurfacePtr expected = window.Drawn([&](SDL_Renderer* r) {
            SDL_Texture* texture = SDL_CreateTextureFromSurface(r, raster.get());
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            SDL_RenderCopyExF(r, texture, nullptr, &dst, degrees, nullptr, SDL_FLIP_NONE);
            SDL_DestroyTexture(texture);
        });
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        art->Triangles(dst, degrees, false, false, {255, 255, 255, 255}, vertices, indices);
        ASSERT_EQ(indices.size() % 3, 0u);
        const engine::SurfacePtr drawn = window.Drawn([&](SDL_Renderer* r) {
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            ASSERT_EQ(SDL_RenderGeometry(r, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                                         indices.data(), static_cast<int>(indices.size())),
                      0)
                << SDL_GetError();
        });
        // Edges may differ by a pixel's smoothing; no pixel inside a shape may.
        const Difference d = Compare(*expected, *drawn);
        EXPECT_LT(d.off, 240 * 240 / 50);
        EXPECT_LT(d.far, 240 * 240 / 1000);
    }
}

TEST(FlatArt, FlippedAndTintedAsACopyWouldBe) {
    // The right half green, the left clear: flipped across, the green is on the left.
    const std::string half = Svg(R"(<rect x="50" y="0" width="50" height="100" fill="#00ff00"/>)");
    std::optional<FlatArt> art = FlatArt::Parse(half);
    ASSERT_TRUE(art);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    art->Triangles({20, 20, 200, 200}, 0, true, false, {255, 0, 255, 128}, vertices, indices);
    const engine::SurfacePtr drawn = Drawn([&](SDL_Renderer* r) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
    });
    const auto at = [&](int x, int y) {
        return static_cast<const std::uint32_t*>(drawn->pixels)[y * 240 + x];
    };
    // Tinted magenta, green leaves nothing but the half alpha: cream darkened by half.
    EXPECT_NEAR(Channel(at(60, 120), 8), 0xf3 / 2, 3);
    EXPECT_NEAR(Channel(at(60, 120), 16), 0xff / 2, 3);
    EXPECT_EQ(at(180, 120) & 0xffffff, 0xfff3e0u);
}

// In the window, a turned sprite of flat art is drawn as its shapes, as it looks from its
// raster, and no raster of it is made at any of the sizes it grows through.
TEST(FlatArt, TheWindowDrawsTurnedFlatArtWithoutARaster) {
    SIPTOSS_NEED_DISPLAY();
    WindowTarget window;
    ASSERT_TRUE(window.Ready()) << SDL_GetError();
    BackendTestAssets assets;
    const engine::AssetId flat = assets.Svg("sun.svg", kSun);
    // The same art and a path that draws nothing: not flat art, so it is drawn from a raster.
    std::string withPath = kSun;
    withPath.insert(withPath.rfind("</svg>"), "<path d=\"M0 0\" fill=\"none\"/>\n");
    const engine::AssetId rastered = assets.Svg("sun-rastered.svg", withPath);
    engine::SdlRenderDevice device(window.Renderer(), nullptr);
    const auto frame = [](engine::AssetId texture, float side) {
        engine::DrawList list;
        list.clear = engine::Color::Rgb(0xfff3e0);
        engine::DrawCommand sun;
        sun.texture = texture;
        sun.x = 120, sun.y = 120, sun.w = sun.h = side;
        sun.rotation = 17;
        list.commands.push_back(sun);
        return list;
    };
    engine::SurfacePtr drawn;
    for (float side = 120; side <= 200; side += 10) drawn = device.Render(frame(flat, side));
    EXPECT_EQ(device.Textures().TextureCount(), 0u);
    const engine::SurfacePtr expected = device.Render(frame(rastered, 200));
    ASSERT_TRUE(drawn && expected);
    EXPECT_EQ(device.Textures().TextureCount(), 1u);
    const Difference d = Compare(*expected, *drawn);
    EXPECT_LT(d.off, 240 * 240 / 50);
    EXPECT_LT(d.far, 240 * 240 / 1000);
}
