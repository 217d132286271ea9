#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "backends/media/FontStack.h"
#include "backends/media/SdlHandles.h"
#include "backends/media/ShelfPacker.h"

namespace engine {

// The glyphs labels are drawn from: each one rendered white (its coverage in alpha) the first
// time a face and size need it, and packed with the glyphs of every other face and size into
// a few shared textures (pages). Past the budget, pages no label drew in the frame are
// emptied and used again, or freed; what they held is rendered again when next needed.
// Every so often, pages none of whose glyphs were drawn lately are freed, and when the glyphs
// drawn lately would fit in fewer pages than are held, all are emptied, so that those still
// drawn are packed afresh: a screen holds no pages for the glyphs of the screens before it.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 256;
    // Pages kept beyond those a frame draws from.
    static constexpr std::size_t kBudget = 4u * kPageSize * kPageSize * 4;
    // How many frames "lately" is, and how often the pages are looked over.
    static constexpr std::uint64_t kRepackFrames = 120;

    explicit GlyphAtlas(SDL_Renderer* renderer, std::size_t budget = kBudget, int pageSize = kPageSize);

    // Where a glyph's image lies in its page, and where its corner goes from the pen on the
    // baseline. An empty `src` (a space) draws nothing.
    struct Glyph {
        SDL_Texture* page = nullptr;
        SDL_Rect src{0, 0, 0, 0};
        int dx = 0, dy = 0;
        std::uint64_t drawn = 0;  // the frame it was last found or touched in
    };
    // The glyph of `codepoint` in the face `font` names (a FontStack Id), rendered and packed
    // when first needed, its page marked used in `frame`; null when the face cannot be opened.
    // Valid until Evictions() changes.
    Glyph* Find(std::uint64_t font, std::uint32_t codepoint, FontStack& fonts, std::uint64_t frame);
    // Marks a page a label draws from as used in `frame`, so that it is kept.
    void Touch(SDL_Texture* page, std::uint64_t frame);
    // Marks a glyph found before as drawn in `frame`, so that its page is not taken for idle.
    static void Touch(Glyph& glyph, std::uint64_t frame) { glyph.drawn = frame; }
    // Frees pages past the budget that were not used in `frame`; every kRepackFrames frames,
    // frees or empties the pages not drawn from lately (see above).
    void Trim(std::uint64_t frame);
    // Grows each time a page is emptied or freed: glyphs found before may be gone.
    std::uint64_t Evictions() const { return evictions_; }
    std::size_t Pages() const { return pages_.size(); }
    std::size_t Bytes() const;
    std::size_t Glyphs() const { return glyphs_.size(); }

private:
    struct Page {
        TexturePtr texture;
        ShelfPacker packer;
        std::uint64_t lastUsed = 0;
    };
    struct Key {
        std::uint64_t font;
        std::uint32_t codepoint;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::uint64_t>{}(k.font * 0x9e3779b97f4a7c15ull ^ k.codepoint);
        }
    };

    Glyph Render(std::uint64_t font, std::uint32_t codepoint, FontStack& fonts, std::uint64_t frame);
    // Room for a w x h image: in a page with space, in one emptied, or in a new one.
    Page* Place(int w, int h, std::uint64_t frame, SDL_Rect& at);
    Page* NewPage(int w, int h);
    // Forgets the glyphs of `page` (its texture stays).
    void Forget(const Page& page);
    void Repack(std::uint64_t frame);

    SDL_Renderer* renderer_;
    std::size_t budget_;
    int pageSize_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::unordered_map<Key, Glyph, KeyHash> glyphs_;
    std::uint64_t evictions_ = 0;
    std::uint64_t lookedOver_ = 0;  // the frame the pages were last looked over in
};

}  // namespace engine
