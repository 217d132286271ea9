#include "backends/media/GlyphAtlas.h"

#include <algorithm>

namespace engine {
namespace {

// Transparent pixels around each image, so that filtering reads none of its neighbours.
constexpr int kGutter = 1;

std::size_t PageBytes(SDL_Texture* texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

// The smallest rectangle holding every pixel of `surface` that is not fully transparent.
SDL_Rect Inked(const SDL_Surface& surface) {
    int left = surface.w, right = -1, top = surface.h, bottom = -1;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(surface.pixels) +
                                                                 y * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {0, 0, 0, 0};
    return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, std::size_t budget, int pageSize)
    : renderer_(renderer), budget_(budget), pageSize_(pageSize) {}

std::size_t GlyphAtlas::Bytes() const {
    std::size_t bytes = 0;
    for (const auto& page : pages_) bytes += PageBytes(page->texture.get());
    return bytes;
}

GlyphAtlas::Glyph* GlyphAtlas::Find(std::uint64_t font, std::uint32_t codepoint, FontStack& fonts,
                                    std::uint64_t frame) {
    const Key key{font, codepoint};
    auto found = glyphs_.find(key);
    if (found == glyphs_.end()) {
        if (!fonts.ById(font, frame)) return nullptr;
        const Glyph glyph = Render(font, codepoint, fonts, frame);
        found = glyphs_.emplace(key, glyph).first;
    }
    Touch(found->second, frame);
    if (found->second.page) Touch(found->second.page, frame);
    return &found->second;
}

void GlyphAtlas::Touch(SDL_Texture* page, std::uint64_t frame) {
    for (const auto& p : pages_)
        if (p->texture.get() == page) {
            p->lastUsed = frame;
            return;
        }
}

// The glyph as SDL_ttf draws it alone, cut to its ink. In that picture the pen starts past
// whatever of the glyph lies left of it, plus the outline, and the baseline lies the font's
// ascent below whatever of it rises above the ascent, plus the outline.
GlyphAtlas::Glyph GlyphAtlas::Render(std::uint64_t font, std::uint32_t codepoint, FontStack& fonts,
                                     std::uint64_t frame) {
    Glyph glyph;
    // The plain face and the outlined one may be one face set two ways: each is used before
    // the other is asked for.
    TTF_Font* plain = fonts.ById(FontStack::WithoutOutline(font), frame);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (!plain || TTF_GlyphMetrics32(plain, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0)
        return glyph;
    const int ascent = TTF_FontAscent(plain);
    TTF_Font* face = fonts.ById(font, frame);
    if (!face) return glyph;
    SurfacePtr drawn =
        ToArgb(SurfacePtr(TTF_RenderGlyph32_Blended(face, codepoint, SDL_Color{255, 255, 255, 255})));
    if (!drawn) return glyph;
    SDL_LockSurface(drawn.get());
    const SDL_Rect ink = Inked(*drawn);
    if (ink.w <= 0) {
        SDL_UnlockSurface(drawn.get());
        return glyph;
    }
    const int outline = FontStack::OutlineOf(font);
    const int penX = std::max(0, -minX) + outline;
    const int baseline = std::max(0, maxY - ascent) + outline + ascent;
    const int w = ink.w + 2 * kGutter, h = ink.h + 2 * kGutter;
    std::vector<std::uint32_t> upload(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    for (int y = 0; y < ink.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(drawn->pixels) +
                                                                 (ink.y + y) * drawn->pitch) +
                          ink.x;
        std::copy(row, row + ink.w, upload.begin() + (y + kGutter) * w + kGutter);
    }
    SDL_UnlockSurface(drawn.get());
    SDL_Rect at{};
    Page* page = Place(w, h, frame, at);
    if (!page || SDL_UpdateTexture(page->texture.get(), &at, upload.data(), w * 4) != 0) return glyph;
    glyph.page = page->texture.get();
    glyph.src = {at.x + kGutter, at.y + kGutter, ink.w, ink.h};
    glyph.dx = ink.x - penX;
    glyph.dy = ink.y - baseline;
    return glyph;
}

GlyphAtlas::Page* GlyphAtlas::Place(int w, int h, std::uint64_t frame, SDL_Rect& at) {
    for (const auto& page : pages_) {
        if (auto placed = page->packer.Insert(w, h)) {
            at = *placed;
            page->lastUsed = frame;
            return page.get();
        }
    }
    Page* page = nullptr;
    if (w > pageSize_ || h > pageSize_) {
        // A glyph larger than a page gets a page of its own size.
        page = NewPage(w, h);
    } else {
        // Within the budget a page is added; past it the one drawn from longest ago is emptied.
        Page* oldest = nullptr;
        for (const auto& p : pages_)
            if (p->lastUsed != frame && p->packer.Width() == pageSize_ && p->packer.Height() == pageSize_ &&
                (!oldest || p->lastUsed < oldest->lastUsed))
                oldest = p.get();
        const std::size_t more =
            static_cast<std::size_t>(pageSize_) * static_cast<std::size_t>(pageSize_) * 4;
        if (oldest && Bytes() + more > budget_) {
            Forget(*oldest);
            oldest->packer.Clear();
            page = oldest;
        } else {
            page = NewPage(pageSize_, pageSize_);
        }
    }
    if (!page) return nullptr;
    const auto placed = page->packer.Insert(w, h);
    if (!placed) return nullptr;
    at = *placed;
    page->lastUsed = frame;
    return page;
}

GlyphAtlas::Page* GlyphAtlas::NewPage(int w, int h) {
    TexturePtr texture(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    pages_.push_back(std::make_unique<Page>(Page{std::move(texture), ShelfPacker(w, h), 0}));
    return pages_.back().get();
}

void GlyphAtlas::Forget(const Page& page) {
    ++evictions_;
    std::erase_if(glyphs_, [&](const auto& entry) { return entry.second.page == page.texture.get(); });
}

void GlyphAtlas::Trim(std::uint64_t frame) {
    while (Bytes() > budget_) {
        auto oldest = pages_.end();
        for (auto it = pages_.begin(); it != pages_.end(); ++it)
            if ((*it)->lastUsed != frame && (oldest == pages_.end() || (*it)->lastUsed < (*oldest)->lastUsed))
                oldest = it;
        if (oldest == pages_.end()) return;
        Forget(**oldest);
        pages_.erase(oldest);
    }
    if (frame - lookedOver_ < kRepackFrames) return;
    lookedOver_ = frame;
    Repack(frame);
}

void GlyphAtlas::Repack(std::uint64_t frame) {
    // The area each page's glyphs drawn lately take, gutters and all.
    std::unordered_map<SDL_Texture*, std::size_t> lately;
    for (const auto& [key, glyph] : glyphs_)
        if (glyph.page && frame - glyph.drawn < kRepackFrames)
            lately[glyph.page] += static_cast<std::size_t>(glyph.src.w + 2 * kGutter) *
                                  static_cast<std::size_t>(glyph.src.h + 2 * kGutter);
    std::erase_if(pages_, [&](const std::unique_ptr<Page>& page) {
        if (page->lastUsed == frame || lately.contains(page->texture.get())) return false;
        Forget(*page);
        return true;
    });
    const auto shared = [&](const std::unique_ptr<Page>& page) {
        return page->packer.Width() == pageSize_ && page->packer.Height() == pageSize_;
    };
    std::size_t pages = 0, area = 0;
    for (const auto& page : pages_)
        if (shared(page)) {
            ++pages;
            area += lately[page->texture.get()];
        }
    // Packed afresh, glyphs of mixed sizes fill about half a page.
    const std::size_t pageArea = static_cast<std::size_t>(pageSize_) * static_cast<std::size_t>(pageSize_);
    if (pages < 2 || 2 * area > (pages - 1) * pageArea) return;
    std::erase_if(pages_, [&](const std::unique_ptr<Page>& page) {
        if (!shared(page)) return false;
        Forget(*page);
        return true;
    });
}

}  // namespace engine
