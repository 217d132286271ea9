// The label fonts: one open face per file, style and size, set to each outline as it is asked
// for, measuring and drawing as a face opened with that outline alone would.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "backends/media/FontStack.h"
#include "backends/media/SdlHandles.h"

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Fonts : ::testing::Test {
    Fonts() { TTF_Init(); }
    ~Fonts() override { TTF_Quit(); }
};

// What a face tells of a text: its width, line metrics and the box of one glyph.
struct Measured {
    int width = 0, ascent = 0, descent = 0, skip = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    bool operator==(const Measured&) const = default;
};

Measured Measure(TTF_Font* font) {
    Measured m;
    if (!font) return m;
    TTF_SizeUTF8(font, "Sip or Toss? Жж", &m.width, nullptr);
    m.ascent = TTF_FontAscent(font);
    m.descent = TTF_FontDescent(font);
    m.skip = TTF_FontLineSkip(font);
    TTF_GlyphMetrics32(font, U'g', &m.minX, &m.maxX, &m.minY, &m.maxY, &m.advance);
    return m;
}

// The face opened afresh at `px` with `outline`, as each size once had its own.
Measured Alone(int px, int outline) {
    engine::FontPtr font(TTF_OpenFont(kDejaVu, px));
    if (!font) return {};
    TTF_SetFontOutline(font.get(), outline);
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    return Measure(font.get());
}

TEST_F(Fonts, OneFaceServesASizeWithAndWithoutItsOutline) {
    engine::FontStack fonts;
    for (int px : {14, 20, 31})
        for (int outline : {0, 3, 5}) {
            engine::FontStack::Set set = fonts.Fonts(px, false, false, outline, 1);
            ASSERT_TRUE(set.Font(0)) << px;
        }
    EXPECT_EQ(fonts.OpenFaces(), 3u);
    ASSERT_TRUE(fonts.Fonts(20, true, false, 0, 1).Font(0));
    EXPECT_EQ(fonts.OpenFaces(), 4u) << "the bold file is a face of its own";
}

// Asked back and forth, a face measures each time as one opened at that size and outline.
TEST_F(Fonts, AFaceSetAgainMeasuresAsOneOpenedWithThatOutline) {
    engine::FontStack fonts;
    const struct {
        int px, outline;
    } asks[] = {{20, 0}, {48, 0}, {20, 0}, {48, 4}, {31, 2}, {48, 0}, {20, 4}};
    for (const auto& ask : asks) {
        engine::FontStack::Set set = fonts.Fonts(ask.px, false, false, ask.outline, 1);
        EXPECT_EQ(Measure(set.Font(0)), Alone(ask.px, ask.outline))
            << ask.px << " px, outline " << ask.outline;
        EXPECT_EQ(Measure(fonts.ById(set.Id(0), 1)), Alone(ask.px, ask.outline)) << "by its Id";
    }
}

// The files are read, not mapped: the pages of a mapped font that its reads touch stay resident.
TEST_F(Fonts, NoFontFileIsMapped) {
    engine::FontStack fonts;
    engine::FontStack::Set set = fonts.Fonts(30, false, false, 0, 1);
    ASSERT_TRUE(set.Font(0));
    fonts.ShapedAdvance(set.Id(0), U'W');
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) EXPECT_EQ(line.find(".ttf"), std::string::npos) << line;
}

}  // namespace
