// Korean is drawn in Nanum Gothic, its bold labels in Nanum Gothic Bold like the other scripts'
// bold faces, every letter of a word from the one face (the CJK face holds a few Hangul letters
// of its own, in another design).
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "backends/headless/HeadlessBackend.h"
#include "backends/media/FontStack.h"
#include "tests/engine/BackendTestAssets.h"

namespace {

constexpr const char* kNanum = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
constexpr const char* kNanumBold = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";

// All the ink of a surface: the sum of its glyphs' coverage, in whole pixels.
long Ink(const SDL_Surface& s, bool alpha) {
    long sum = 0;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const Rgba p = PixelAt(s, x, y);
            sum += alpha ? p.a : p.r;
        }
    return sum / 255;
}

// `text` as the device draws a label of it: white on black, `px` pixels.
long LabelInk(engine::HeadlessBackend& backend, const std::string& text, int px, bool bold) {
    engine::DrawList frame;
    frame.clear = engine::Color::Black();
    frame.viewport = {0, 0, 414, 896};
    engine::DrawCommand c;
    c.kind = engine::DrawCommand::Kind::Text;
    c.text = &text;
    c.x = 207, c.y = 448, c.w = 400, c.h = 100;
    c.fontSize = static_cast<float>(px);
    c.bold = bold;
    frame.commands.push_back(c);
    engine::SurfacePtr shot = backend.Renderer().Render(frame);
    return shot ? Ink(*shot, false) : 0;
}

// `text` straight from one font file, as the label's face should draw it.
long FaceInk(const char* file, const std::string& text, int px) {
    TTF_Font* font = TTF_OpenFont(file, px);
    if (!font) return -1;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    engine::SurfacePtr glyphs = engine::ToArgb(
        engine::SurfacePtr(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})));
    TTF_CloseFont(font);
    return glyphs ? Ink(*glyphs, true) : -1;
}

}  // namespace

TEST(KoreanText, EveryHangulLetterComesFromTheKoreanFace) {
    ASSERT_EQ(TTF_Init(), 0);
    {
        engine::FontStack fonts;  // closes its fonts before the library stops
        // 가 and the jamo are in the CJK face too; 게 and 한 are not.
        for (const std::uint32_t letter : {0xac00u, 0xac8cu, 0xd55cu, 0x3131u, 0x1100u}) {
            for (const bool bold : {false, true}) {
                engine::FontStack::Set set = fonts.Fonts(40, bold, false, 0, 1);
                EXPECT_EQ(engine::FontStack::Choose(set, -1, letter), engine::FontStack::kHangulSlot)
                    << std::hex << letter << (bold ? " bold" : "");
                // Nor does a run in the CJK face keep it.
                EXPECT_EQ(engine::FontStack::Choose(set, 1, letter), engine::FontStack::kHangulSlot)
                    << std::hex << letter;
            }
        }
    }
    TTF_Quit();
}

TEST(KoreanText, BoldLabelsAreDrawnInNanumGothicBold) {
    engine::HeadlessBackend backend;
    ASSERT_EQ(TTF_Init(), 0);
    // "평가하기" holds 가, which the CJK face has too.
    for (const std::string text : {"\xEA\xB2\x8C\xEC\x9E\x84 \xEB\xB0\xA9\xEB\xB2\x95",
                                   "\xED\x8F\x89\xEA\xB0\x80\xED\x95\x98\xEA\xB8\xB0"}) {
        SCOPED_TRACE(text);
        const long bold = LabelInk(backend, text, 40, true), regular = LabelInk(backend, text, 40, false);
        const long boldFace = FaceInk(kNanumBold, text, 40), regularFace = FaceInk(kNanum, text, 40);
        ASSERT_GT(boldFace, 0);
        ASSERT_GT(regularFace, 0);
        EXPECT_NEAR(static_cast<double>(bold), static_cast<double>(boldFace), boldFace * 0.02);
        EXPECT_NEAR(static_cast<double>(regular), static_cast<double>(regularFace), regularFace * 0.02);
        EXPECT_GT(bold, regular * 3 / 2);
    }
    TTF_Quit();
}
