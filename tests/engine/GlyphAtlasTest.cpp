// The shared glyph atlas on a software renderer with the real fonts: glyphs packed into pages
// as first needed, pages emptied or freed past the budget, and a glyph found again after its
// page went drawn as it was.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backends/media/FontStack.h"
#include "backends/media/GlyphAtlas.h"
#include "tests/engine/BackendTestAssets.h"

namespace {

struct Atlas : ::testing::Test {
    engine::SurfacePtr surface = engine::MakeArgbSurface(128, 128);
    engine::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
    Atlas() { TTF_Init(); }
    ~Atlas() override {
        renderer.reset();
        TTF_Quit();
    }
    // The Latin face at `px`.
    std::uint64_t Face(engine::FontStack& fonts, int px, int outline = 0) {
        return fonts.Fonts(px, false, false, outline, 1).Id(0);
    }
    // The glyph drawn white on black at (8, 8), as a label would draw it.
    std::vector<Rgba> Drawn(const engine::GlyphAtlas::Glyph& glyph) {
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
        const SDL_Rect to{8, 8, glyph.src.w, glyph.src.h};
        SDL_RenderCopy(renderer.get(), glyph.page, &glyph.src, &to);
        SDL_RenderFlush(renderer.get());
        std::vector<Rgba> out;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) out.push_back(PixelAt(*surface, x, y));
        return out;
    }
};

bool Same(const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) return false;
    return true;
}

TEST_F(Atlas, GlyphsOfEveryFaceAndSizeShareAPage) {
    engine::FontStack fonts;
    engine::GlyphAtlas atlas(renderer.get());
    std::set<SDL_Texture*> pages;
    for (int px : {14, 20, 31})
        for (std::uint32_t c : {U'A', U'g', U'Ж', U'%'}) {
            const auto* glyph = atlas.Find(Face(fonts, px), c, fonts, 1);
            ASSERT_TRUE(glyph);
            ASSERT_GT(glyph->src.w, 0);
            pages.insert(glyph->page);
        }
    EXPECT_EQ(pages.size(), 1u);
    EXPECT_EQ(atlas.Pages(), 1u);
    EXPECT_EQ(atlas.Glyphs(), 12u);
    const auto* again = atlas.Find(Face(fonts, 20), U'g', fonts, 2);
    ASSERT_TRUE(again);
    EXPECT_EQ(atlas.Glyphs(), 12u) << "found, not rendered again";
    const auto* space = atlas.Find(Face(fonts, 20), U' ', fonts, 2);
    ASSERT_TRUE(space);
    EXPECT_EQ(space->src.w, 0) << "a space has nothing to draw";
    // The pen: 'g' hangs below the baseline, 'A' stands on it.
    EXPECT_GT(again->dy + again->src.h, 0);
    EXPECT_EQ(
        atlas.Find(Face(fonts, 20), U'A', fonts, 2)->dy + atlas.Find(Face(fonts, 20), U'A', fonts, 2)->src.h,
        0);
}

// A full page is emptied for new glyphs once the budget is passed, but never one drawn from in
// the frame; past it, trimming frees the pages not drawn from.
TEST_F(Atlas, PastTheBudgetPagesNotDrawnFromAreEmptiedOrFreed) {
    engine::FontStack fonts;
    const int page = 64;
    engine::GlyphAtlas atlas(renderer.get(), 2u * page * page * 4, page);
    const std::u32string letters = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::uint64_t frame = 1;
    for (char32_t c : letters) ASSERT_TRUE(atlas.Find(Face(fonts, 30), c, fonts, frame));
    EXPECT_GT(atlas.Pages(), 2u) << "a frame's own glyphs take what pages they need";
    EXPECT_EQ(atlas.Evictions(), 0u);
    atlas.Trim(frame);
    EXPECT_GT(atlas.Pages(), 2u) << "pages drawn from in the frame stay";
    ++frame;
    atlas.Trim(frame);
    EXPECT_LE(atlas.Bytes(), 2u * page * page * 4);
    EXPECT_GT(atlas.Evictions(), 0u);
    const std::uint64_t evicted = atlas.Evictions();
    // New glyphs in a later frame: the budget is full, so the oldest page is emptied for them.
    ++frame;
    for (char32_t c : letters) ASSERT_TRUE(atlas.Find(Face(fonts, 24), c, fonts, frame));
    EXPECT_GT(atlas.Evictions(), evicted);
}

// A screen that draws a few glyphs of pages the screen before it filled keeps one page, its
// glyphs packed afresh, and then stays as it is.
TEST_F(Atlas, OnceASceneHasSettledOnlyThePagesOfItsGlyphsStay) {
    engine::FontStack fonts;
    const int page = 64;
    engine::GlyphAtlas atlas(renderer.get(), engine::GlyphAtlas::kBudget, page);
    const std::u32string before = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (char32_t c : before) ASSERT_TRUE(atlas.Find(Face(fonts, 30), c, fonts, 1));
    atlas.Trim(1);
    ASSERT_GT(atlas.Pages(), 2u) << "within the budget";
    // The next screen draws two of those glyphs (on the first page) and one new, every frame.
    const auto drawn = [&](std::uint64_t frame) {
        std::vector<engine::GlyphAtlas::Glyph> glyphs;
        for (const auto& [px, c] : {std::pair{30, U'A'}, {30, U'z'}, {18, U'Q'}})
            glyphs.push_back(*atlas.Find(Face(fonts, px), c, fonts, frame));
        return glyphs;
    };
    const std::vector<engine::GlyphAtlas::Glyph> first = drawn(2);
    std::vector<std::vector<Rgba>> looks;
    for (const auto& glyph : first) looks.push_back(Drawn(glyph));
    std::uint64_t frame = 2;
    for (; frame < 2 + 2 * engine::GlyphAtlas::kRepackFrames; ++frame) {
        drawn(frame);
        atlas.Trim(frame);
    }
    EXPECT_EQ(atlas.Pages(), 1u);
    const std::uint64_t evictions = atlas.Evictions();
    const std::vector<engine::GlyphAtlas::Glyph> settled = drawn(frame);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(settled[i].dx, first[i].dx);
        EXPECT_EQ(settled[i].dy, first[i].dy);
        EXPECT_TRUE(Same(Drawn(settled[i]), looks[i])) << "glyph " << i;
    }
    for (const std::uint64_t end = frame + 3 * engine::GlyphAtlas::kRepackFrames; frame < end; ++frame) {
        drawn(frame);
        atlas.Trim(frame);
    }
    EXPECT_EQ(atlas.Evictions(), evictions) << "packed once, kept while drawn";
    EXPECT_EQ(atlas.Pages(), 1u);
}

TEST_F(Atlas, AGlyphLargerThanAPageGetsOneOfItsOwn) {
    engine::FontStack fonts;
    const int page = 64;
    engine::GlyphAtlas atlas(renderer.get(), 2u * page * page * 4, page);
    const auto* small = atlas.Find(Face(fonts, 20), U'W', fonts, 1);
    const auto* large = atlas.Find(Face(fonts, 200), U'W', fonts, 1);
    ASSERT_TRUE(small && large);
    EXPECT_GT(large->src.w, page);
    EXPECT_NE(large->page, small->page);
    int w = 0, h = 0;
    SDL_QueryTexture(large->page, nullptr, nullptr, &w, &h);
    EXPECT_GE(w, large->src.w);
    EXPECT_LT(w, large->src.w + 8) << "sized to the glyph";
    EXPECT_EQ(atlas.Pages(), 2u);
    SDL_Texture* kept = small->page;
    ASSERT_TRUE(atlas.Find(Face(fonts, 20), U'W', fonts, 2));
    atlas.Trim(2);
    ASSERT_EQ(atlas.Pages(), 1u) << "past the budget, the large one not drawn from goes";
    EXPECT_EQ(atlas.Find(Face(fonts, 20), U'W', fonts, 3)->page, kept);
}

TEST_F(Atlas, AGlyphFoundAfterItsPageWasFreedIsDrawnAsBefore) {
    engine::FontStack fonts;
    engine::GlyphAtlas atlas(renderer.get(), 0);
    for (int outline : {0, 2}) {
        const std::uint64_t face = Face(fonts, 26, outline);
        const engine::GlyphAtlas::Glyph first = *atlas.Find(face, U'Q', fonts, 1);
        const std::vector<Rgba> before = Drawn(first);
        atlas.Trim(2);
        EXPECT_EQ(atlas.Pages(), 0u) << "no budget: every page not drawn from goes";
        const engine::GlyphAtlas::Glyph second = *atlas.Find(face, U'Q', fonts, 3);
        EXPECT_EQ(second.dx, first.dx);
        EXPECT_EQ(second.dy, first.dy);
        EXPECT_TRUE(Same(Drawn(second), before)) << "outline " << outline;
        atlas.Trim(4);
    }
}

}  // namespace
