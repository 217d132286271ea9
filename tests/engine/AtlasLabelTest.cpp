// Labels drawn as quads from the glyph atlas look as SDL_ttf draws the same line into a picture
// of its own: every script's face, outlines, colour tags, and a label turned.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backends/media/SdlRenderDevice.h"
#include "tests/engine/BackendTestAssets.h"

using engine::Color;
using engine::DrawCommand;
using engine::DrawList;

namespace {

constexpr int kW = 480, kH = 128;

struct AtlasCanvas {
    engine::SurfacePtr surface = engine::MakeArgbSurface(kW, kH);
    engine::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
    AtlasCanvas() { TTF_Init(); }
    ~AtlasCanvas() {
        renderer.reset();
        TTF_Quit();
    }
};

DrawCommand Label(const std::string& text, float px, Color color) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.text = &text;
    c.x = kW / 2.0f, c.y = kH / 2.0f, c.w = kW - 8, c.h = kH - 8;
    c.fontSize = px;
    c.color = color;
    c.richText = true;
    return c;
}

DrawList Frame(const DrawCommand& c) {
    DrawList frame;
    frame.clear = Color::Black();
    frame.viewport = {0, 0, kW, kH};
    frame.commands.push_back(c);
    return frame;
}

// What SDL_ttf draws of `text` in the face of `file`: the outline (black) under the letters
// (white), on black.
engine::SurfacePtr Reference(const char* file, const std::string& text, int px, int outline) {
    engine::SurfacePtr out = engine::MakeArgbSurface(kW, kH);
    SDL_FillRect(out.get(), nullptr, SDL_MapRGB(out->format, 0, 0, 0));
    const auto blit = [&](int width, SDL_Color color, int shift) {
        TTF_Font* font = TTF_OpenFont(file, px);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        TTF_SetFontOutline(font, width);
        engine::SurfacePtr drawn(TTF_RenderUTF8_Blended(font, text.c_str(), color));
        SDL_SetSurfaceBlendMode(drawn.get(), SDL_BLENDMODE_BLEND);
        SDL_Rect at{8 - shift, 8 - shift, 0, 0};
        SDL_BlitSurface(drawn.get(), nullptr, out.get(), &at);
        TTF_CloseFont(font);
    };
    if (outline > 0) blit(outline, SDL_Color{0, 0, 255, 255}, outline);
    blit(0, SDL_Color{255, 255, 255, 255}, 0);
    return out;
}

// The box of what is not black.
SDL_Rect InkRect(const SDL_Surface& s) {
    int left = s.w, right = -1, top = s.h, bottom = -1;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const Rgba p = PixelAt(s, x, y);
            if (p.r + p.g + p.b < 24) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return {left, top, right - left + 1, bottom - top + 1};
}

// The share of `a`'s inked pixels that nothing within a pixel of them in `b` matches within a
// quarter of full scale, with the two inks' corners laid on each other.
double Unmatched(const SDL_Surface& a, const SDL_Surface& b) {
    const SDL_Rect ia = InkRect(a), ib = InkRect(b);
    if (ia.w <= 0 || ib.w <= 0) return 1;
    int inked = 0, unmatched = 0;
    for (int y = 0; y < ia.h; ++y)
        for (int x = 0; x < ia.w; ++x) {
            const Rgba p = PixelAt(a, ia.x + x, ia.y + y);
            if (p.r + p.g + p.b < 24) continue;
            ++inked;
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    const int bx = ib.x + x + dx, by = ib.y + y + dy;
                    if (bx < 0 || by < 0 || bx >= b.w || by >= b.h) continue;
                    matched = Near(p, PixelAt(b, bx, by), 64);
                }
            if (!matched) ++unmatched;
        }
    return static_cast<double>(unmatched) / std::max(1, inked);
}

struct LabelCase {
    const char* name;
    const char* file;
    std::string text;
    int outline;
};

TEST(AtlasLabel, LooksAsSdlTtfDrawsTheLine) {
    const LabelCase cases[] = {
        {"latin", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Swipe the drink UP to sip it!", 0},
        {"kerned", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "AVATAR Wolf, Tokyo", 0},
        {"russian", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Смахни напиток вверх", 0},
        {"outlined", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "How to play", 3},
        {"japanese", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", "ドリンクを上にスワイプ",
         0},
        {"chinese", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", "向上滑动饮料来喝", 0},
        {"korean", "/usr/share/fonts/truetype/nanum/NanumGothic.ttf", "음료를 위로 밀어 마시세요", 2},
    };
    for (const LabelCase& c : cases) {
        AtlasCanvas canvas;
        engine::SdlRenderDevice device(canvas.renderer.get(), nullptr);
        DrawCommand label = Label(c.text, 26, Color::White());
        if (c.outline > 0) {
            label.outline = Color::Rgb(0x0000ff);
            label.outlineWidth = static_cast<float>(c.outline);
        }
        engine::SurfacePtr drawn = device.Render(Frame(label));
        ASSERT_TRUE(drawn) << c.name;
        engine::SurfacePtr reference = Reference(c.file, c.text, 26, c.outline);
        const SDL_Rect a = InkRect(*drawn), b = InkRect(*reference);
        EXPECT_NEAR(a.w, b.w, 1) << c.name;
        EXPECT_NEAR(a.h, b.h, 1) << c.name;
        EXPECT_LT(Unmatched(*drawn, *reference), 0.01) << c.name;
        EXPECT_LT(Unmatched(*reference, *drawn), 0.01) << c.name;
        EXPECT_GT(device.Text().Atlas().Glyphs(), 0u);
        EXPECT_EQ(device.Text().Atlas().Pages(), 1u) << c.name;
    }
}

Rgba At(const SDL_Surface& s, double share) {
    const SDL_Rect ink = InkRect(s);
    // The brightest pixel of the ink's column at `share` of its width.
    const int x = ink.x + static_cast<int>(share * ink.w);
    Rgba best{0, 0, 0, 0};
    for (int y = ink.y; y < ink.y + ink.h; ++y)
        for (int dx = -2; dx <= 2; ++dx) {
            const Rgba p = PixelAt(s, x + dx, y);
            if (p.r + p.g + p.b > best.r + best.g + best.b) best = p;
        }
    return best;
}

// A colour tag keeps its colour; the rest takes the label's colour, changed without a new layout.
TEST(AtlasLabel, ColourTagsAndTheLabelsColourAreDrawnAsTints) {
    AtlasCanvas canvas;
    engine::SdlRenderDevice device(canvas.renderer.get(), nullptr);
    const std::string text = "MMMMMM<color=#00ff00>MMMMMM</color>";
    for (const Color& colour : {Color::Rgb(0xff0000), Color::Rgb(0x0000ff)}) {
        engine::SurfacePtr drawn = device.Render(Frame(Label(text, 30, colour)));
        ASSERT_TRUE(drawn);
        EXPECT_TRUE(Near(At(*drawn, 0.2), {colour.r > 0 ? 255 : 0, 0, colour.b > 0 ? 255 : 0, 255}, 40));
        EXPECT_TRUE(Near(At(*drawn, 0.8), {0, 255, 0, 255}, 40));
    }
    EXPECT_EQ(device.Text().LabelsBuilt(), 1u);
}

// Turned, the glyphs turn about the label's centre together: the ink of a label turned a
// quarter is the unturned ink's box, turned a quarter clockwise about that centre.
TEST(AtlasLabel, ATurnedLabelTurnsAsAWhole) {
    AtlasCanvas canvas;
    engine::SdlRenderDevice device(canvas.renderer.get(), nullptr);
    const std::string text = "Sip";
    DrawCommand label = Label(text, 40, Color::White());
    engine::SurfacePtr flat = device.Render(Frame(label));
    label.rotation = 90;
    engine::SurfacePtr turned = device.Render(Frame(label));
    ASSERT_TRUE(flat && turned);
    const SDL_Rect a = InkRect(*flat), b = InkRect(*turned);
    EXPECT_NEAR(a.w, b.h, 3);
    EXPECT_NEAR(a.h, b.w, 3);
    const float dx = a.x + a.w / 2.0f - label.x, dy = a.y + a.h / 2.0f - label.y;
    EXPECT_NEAR(label.x - dy, b.x + b.w / 2.0f, 2);
    EXPECT_NEAR(label.y + dx, b.y + b.h / 2.0f, 2);
}

}  // namespace

namespace {

// The darkest pixel of a surface.
int Darkest(const SDL_Surface& s) {
    int least = 255;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) least = std::min(least, PixelAt(s, x, y).r);
    return least;
}

// A fading label's outline is one even veil: where its glyphs' outlines overlap they do not
// darken each other. Black on white at half opacity, outline and letters together cover 3/4.
TEST(AtlasLabel, ATranslucentOutlineIsEvenWhereGlyphsOverlap) {
    AtlasCanvas canvas;
    engine::SdlRenderDevice device(canvas.renderer.get(), nullptr);
    const std::string text = "WAVE";
    DrawCommand label = Label(text, 40, Color{0, 0, 0, 0.5f});
    label.outline = Color::Black();
    label.outlineWidth = 6;
    DrawList frame = Frame(label);
    frame.clear = Color::White();
    engine::SurfacePtr drawn = device.Render(frame);
    ASSERT_TRUE(drawn);
    EXPECT_NEAR(Darkest(*drawn), 64, 4);
}

}  // namespace

namespace {

bool SamePixels(const SDL_Surface& a, const SDL_Surface& b) {
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const Rgba p = PixelAt(a, x, y), q = PixelAt(b, x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) return false;
        }
    return true;
}

// Other labels' glyphs push the atlas past its budget and the page a label was drawn from is
// emptied or freed; drawn again, the label finds its glyphs anew and looks as it did.
// Lines of kanji none of which repeats, large: a few to a page.
std::vector<std::string> ManyPages() {
    std::vector<std::string> lines;
    for (std::uint32_t start = 0x5000; start < 0x5000 + 8 * 6; start += 8) {
        std::string line;
        for (std::uint32_t c = start; c < start + 8; ++c) {
            line += static_cast<char>(0xe0 | (c >> 12));
            line += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            line += static_cast<char>(0x80 | (c & 0x3f));
        }
        lines.push_back(line);
    }
    return lines;
}

// The screen after one that filled pages holds, once settled, the pages its labels need,
// drawn as they were, and then keeps them.
TEST(AtlasLabel, AfterAScreenChangeOnlyThePagesOfItsLabelsStay) {
    AtlasCanvas canvas;
    engine::SdlRenderDevice device(canvas.renderer.get(), nullptr);
    for (const std::string& other : ManyPages()) device.Render(Frame(Label(other, 100, Color::White())));
    const engine::GlyphAtlas& atlas = device.Text().Atlas();
    const std::size_t before = atlas.Pages();
    // A title, and four kanji that take most of a page.
    const std::string title = "Sip or Toss", kanji = ManyPages()[0].substr(0, 4 * 3);
    DrawCommand label = Label(title, 40, Color::White());
    label.outline = Color::Rgb(0x804020);
    label.outlineWidth = 3;
    label.y = kH / 4.0f;
    DrawCommand big = Label(kanji, 100, Color::White());
    big.y = kH;
    DrawList screen = Frame(label);
    screen.commands.push_back(big);
    engine::SurfacePtr first = device.Render(screen);
    ASSERT_TRUE(first);
    for (std::uint64_t i = 0; i < 2 * engine::GlyphAtlas::kRepackFrames; ++i) device.Render(screen);
    const std::size_t settledPages = atlas.Pages();
    EXPECT_LT(settledPages, before);
    EXPECT_LE(settledPages, 2u);
    const std::uint64_t evictions = atlas.Evictions();
    engine::SurfacePtr settled;
    for (std::uint64_t i = 0; i < 3 * engine::GlyphAtlas::kRepackFrames; ++i) settled = device.Render(screen);
    ASSERT_TRUE(settled);
    EXPECT_TRUE(SamePixels(*first, *settled));
    EXPECT_EQ(atlas.Evictions(), evictions) << "packed once, kept while drawn";
    EXPECT_EQ(atlas.Pages(), settledPages);
}

TEST(AtlasLabel, ALabelWhosePageWentIsDrawnAsBefore) {
    AtlasCanvas canvas;
    engine::SdlRenderDevice device(canvas.renderer.get(), nullptr);
    const std::string title = "Sip or Toss";
    DrawCommand label = Label(title, 40, Color::White());
    label.outline = Color::Rgb(0x804020);
    label.outlineWidth = 3;
    engine::SurfacePtr first = device.Render(Frame(label));
    ASSERT_TRUE(first);
    const std::uint64_t evictions = device.Text().Atlas().Evictions();
    for (const std::string& other : ManyPages()) device.Render(Frame(Label(other, 100, Color::White())));
    EXPECT_GT(device.Text().Atlas().Evictions(), evictions);
    EXPECT_LE(device.Text().Atlas().Bytes(), 2 * engine::GlyphAtlas::kBudget);
    engine::SurfacePtr again = device.Render(Frame(label));
    ASSERT_TRUE(again);
    EXPECT_TRUE(SamePixels(*first, *again));
    EXPECT_EQ(device.Text().LabelsBuilt(), 7u) << "laid out once, its glyphs found again";
}

}  // namespace
