// Labels that shrink to fit, drawn for real: a text that fits is drawn as it always was; one too
// large is drawn at the largest size that fits, not below its least size; one that does not fit
// even then is its longest beginning that fits, ending in an ellipsis.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "engine/render/Canvas.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextLabel.h"
#include "support/HeadlessWorld.h"
#include "tests/engine/BackendTestAssets.h"

using engine::DrawCommand;
using engine::DrawList;

namespace {

constexpr Rgba kBackground{0, 0, 0, 255};

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left when empty
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

class Labels {
public:
    engine::SurfacePtr Draw(const std::string& text, float size, float least, float w, float h,
                            float outline = 0) {
        DrawList frame;
        frame.clear = engine::Color::Black();
        frame.viewport = {0, 0, 414, 896};
        DrawCommand c;
        c.kind = DrawCommand::Kind::Text;
        c.text = &text;
        c.x = 207, c.y = 448, c.w = w, c.h = h;
        c.fontSize = size;
        c.minFontSize = least;
        c.bold = true;
        if (outline > 0) {
            c.outline = engine::Color::Rgb(0x2040ff);
            c.outlineWidth = outline;
        }
        frame.commands.push_back(c);
        return backend_.Renderer().Render(frame);
    }

private:
    engine::HeadlessBackend backend_;
};

Box Ink(const SDL_Surface& s) {
    Box box{s.w, s.h, -1, -1};
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            if (!Near(PixelAt(s, x, y), kBackground, 24)) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
            }
    return box;
}

bool Same(const SDL_Surface& a, const SDL_Surface& b) {
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (!Near(PixelAt(a, x, y), PixelAt(b, x, y), 2)) return false;
    return true;
}

bool Inside(const Box& ink, float w, float h) {
    return ink.left >= 207 - w / 2 && ink.right < 207 + w / 2 && ink.top >= 448 - h / 2 &&
           ink.bottom < 448 + h / 2;
}

// The first `n` code points of `text`.
std::string Prefix(const std::string& text, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80 && seen++ == n) break;
    return text.substr(0, i);
}

const std::string kEllipsis = "\xE2\x80\xA6";

// How many code points of `text` `fitted` shows before an ellipsis at `size` in a w x h box; 0
// when it is no such thing.
std::size_t Kept(Labels& labels, const SDL_Surface& fitted, const std::string& text, float size, float w,
                 float h) {
    for (std::size_t n = 1; n < text.size(); ++n) {
        engine::SurfacePtr cut = labels.Draw(Prefix(text, n) + kEllipsis, size, 0, w, h);
        if (cut && Same(*cut, fitted)) return n;
    }
    return 0;
}

}  // namespace

TEST(TextFit, TextThatFitsIsDrawnAsItAlwaysWas) {
    Labels labels;
    struct Case {
        std::string text;
        float size, w, h, outline;
    };
    // The CJK face spaces its lines far apart; a line fits by its letters, not by that spacing.
    const Case cases[] = {
        {"Play", 36, 300, 60, 0},
        {"Sip\nor toss", 30, 200, 70, 0},
        {"\xE3\x82\xB3\xE3\x83\xAC\xE3\x82\xAF\xE3\x82\xB7\xE3\x83\xA7\xE3\x83\xB3", 54, 400, 66, 4},
        {"\xEA\xB2\x8C\xEC\x9E\x84 \xEB\xB0\xA9\xEB\xB2\x95", 44, 300, 48, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::SurfacePtr free = labels.Draw(c.text, c.size, 0, c.w, c.h, c.outline);
        engine::SurfacePtr fitted = labels.Draw(c.text, c.size, c.size / 2, c.w, c.h, c.outline);
        ASSERT_TRUE(free && fitted);
        EXPECT_TRUE(Same(*free, *fitted));
    }
}

TEST(TextFit, TooLargeTextTakesTheLargestSizeThatFits) {
    Labels labels;
    struct Case {
        std::string text;
        float size, least, w, h, outline;
    };
    const Case cases[] = {
        {"Desliza la bebida hacia ARRIBA", 36, 12, 300, 60, 0},  // too wide
        {"Tall\nand\nthin", 40, 12, 300, 100, 0},                // too tall
        {"Outlined all round", 30, 12, 290, 60, 10},             // fits, but not with its outline
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::SurfacePtr fitted = labels.Draw(c.text, c.size, c.least, c.w, c.h, c.outline);
        ASSERT_TRUE(fitted);
        EXPECT_TRUE(Inside(Ink(*fitted), c.w, c.h));
        // It is the whole text at one smaller size, its outline shrunk alike.
        int drawnAt = 0;
        for (int px = static_cast<int>(c.size) - 1; px >= static_cast<int>(c.least) && drawnAt == 0; --px) {
            engine::SurfacePtr at =
                labels.Draw(c.text, static_cast<float>(px), 0, c.w, c.h, c.outline * px / c.size);
            if (at && Same(*at, *fitted)) drawnAt = px;
        }
        ASSERT_GT(drawnAt, 0) << "not the whole text at one size";
        // And no smaller than it must: two pixels larger no longer fits.
        engine::SurfacePtr larger = labels.Draw(c.text, static_cast<float>(drawnAt + 2), 0, c.w, c.h,
                                                c.outline * (drawnAt + 2) / c.size);
        ASSERT_TRUE(larger);
        EXPECT_FALSE(Inside(Ink(*larger), c.w, c.h)) << "drawn at " << drawnAt;
    }
}

TEST(TextFit, TextTooLargeAtItsLeastSizeEndsInAnEllipsis) {
    Labels labels;
    struct Case {
        std::string text;
        float size, least, w, h;
        std::string shown;  // what is drawn, at the least size; empty: the longest beginning that fits
    };
    const Case cases[] = {
        {"Mantén para desbloquear", 40, 30, 260, 60, ""},
        {"\xE9\x95\xB7\xE6\x8A\xBC\xE3\x81\x97\xE3\x81\xA7\xE8\xA7\xA3\xE6\x94\xBE\xE3\x81\x99\xE3\x82\x8B",
         40, 34, 170, 60, ""},
        // A line below the box is left out; the last line kept says so.
        {"One\nTwo\nThree", 30, 28, 300, 70, "One\nTwo" + kEllipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::SurfacePtr fitted = labels.Draw(c.text, c.size, c.least, c.w, c.h);
        ASSERT_TRUE(fitted);
        EXPECT_TRUE(Inside(Ink(*fitted), c.w, c.h));
        if (!c.shown.empty()) {
            engine::SurfacePtr expected = labels.Draw(c.shown, c.least, 0, c.w, c.h);
            ASSERT_TRUE(expected);
            EXPECT_TRUE(Same(*fitted, *expected));
            continue;
        }
        const std::size_t kept = Kept(labels, *fitted, c.text, c.least, c.w, c.h);
        ASSERT_GT(kept, 0u) << "not a beginning of the text and an ellipsis at the least size";
        // The dots follow the last word kept, not the space after it.
        EXPECT_NE(Prefix(c.text, kept).back(), ' ');
        // One letter more would not fit (or nearly not: the letters' ink is a little narrower
        // than the room they take).
        std::size_t more = kept + 1;
        while (Prefix(c.text, more).back() == ' ') ++more;
        engine::SurfacePtr longer = labels.Draw(Prefix(c.text, more) + kEllipsis, c.least, 0, c.w, c.h);
        ASSERT_TRUE(longer);
        const Box ink = Ink(*longer);
        EXPECT_TRUE(!Inside(ink, c.w, c.h) || ink.Width() > c.w - 8) << kept << " code points kept";
    }
}

TEST(TextFit, LabelShrinksByItsOwnUnitsUnderACanvas) {
    // A label's least size is in its own units, like its size: on a canvas drawn at a third of its
    // units, a 90-unit label that may go down to 60 is cut short at 20 pixels in its 100-pixel box.
    testing_support::HeadlessWorld world;
    world.backend->SetWindowSize({414, 896});
    engine::GameObject& canvas = world.world().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& label = world.world().CreateObject("Label", &canvas.transform()).AddComponent<engine::TextLabel>();
    label.text = "Configuraciones";
    label.fontSize = 90;
    label.minFontSize = 60;
    label.size = {300, 180};
    label.bold = true;
    label.color = engine::Color::White();
    world.Frames(1);
    engine::SurfacePtr fitted = world.backend->Renderer().Render(world.engine->render().frame());
    ASSERT_TRUE(fitted);
    Labels labels;
    EXPECT_GT(Kept(labels, *fitted, label.text, 20, 100, 60), 3u);
}

TEST(TextFit, TheSameTextInAnotherBoxIsFittedToThatBox) {
    // Labels are kept between frames by what they look like; a fitted one also by its box.
    Labels labels;
    const std::string text = "Desliza la bebida hacia ARRIBA";
    int widths[3] = {};
    for (int i = 0; i < 3; ++i) {
        const float w = i == 1 ? 360.0f : 240.0f;
        engine::SurfacePtr drawn = labels.Draw(text, 36, 12, w, 60);
        ASSERT_TRUE(drawn);
        const Box ink = Ink(*drawn);
        EXPECT_TRUE(Inside(ink, w, 60)) << w;
        widths[i] = ink.Width();
    }
    EXPECT_GT(widths[1], widths[0] + 60);
    EXPECT_EQ(widths[2], widths[0]);
}
