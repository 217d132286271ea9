#pragma once
#include <ft2build.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "backends/media/LruCache.h"
#include "backends/media/SdlHandles.h"

namespace engine {

// The fonts labels are drawn with, tried in order for each character: DejaVu Sans (Latin,
// Cyrillic, Greek), Droid Sans Fallback (kana, kanji, Chinese), Nanum Gothic (Hangul, first for
// every Korean letter, in Nanum Gothic Bold for bold text).
// A face is opened once per file, style and pixel size when a character first needs it, streamed
// from its file, and set to the outline asked for each time it is asked for; it is kept while used.
// (Sizes keep faces of their own: setting a face to another size empties its glyph cache, and
// fitting a label to its box measures it at several.)
class FontStack {
public:
    static constexpr int kSlots = 3;
    static constexpr int kHangulSlot = 2;  // Korean letters come from this face whatever the others hold
    static constexpr std::size_t kKeptFaces = 4;  // opened faces kept beyond a frame's own: a screen's sizes
    // The faces of one style, most preferred first, each opened when first asked for.
    class Set {
    public:
        // The face of `slot` at the set's size and outline; null when its file is missing or
        // cannot be opened. Valid until the same face is asked for with another outline.
        TTF_Font* Font(int slot);
        // Names the face `Font(slot)` opens, for FontStack::ById; 0 for a slot out of range.
        std::uint64_t Id(int slot) const;

    private:
        friend class FontStack;
        FontStack* stack_ = nullptr;
        std::array<int, kSlots> faces_{}, styles_{};
        int px_ = 0, outline_ = 0;
        std::uint64_t frame_ = 0;
    };

    FontStack();
    ~FontStack();
    FontStack(const FontStack&) = delete;
    FontStack& operator=(const FontStack&) = delete;
    // Fonts for a style at `px` pixels, with an outline of `outline` pixels (0: none); opens none yet.
    Set Fonts(int px, bool bold, bool italic, int outline, std::uint64_t frame);
    // The slot of `set` that draws `codepoint`, given the slot the run so far uses (-1: none).
    // Later faces are opened only when the earlier ones lack the character.
    static int Choose(Set& set, int current, std::uint32_t codepoint);
    // The face a Set's Id names, opened again if it was closed; null as Set::Font would be, and
    // valid as long.
    TTF_Font* ById(std::uint64_t id, std::uint64_t frame);
    // How far the pen moves past `codepoint` in the face an Id names, in 1/64 pixels, where
    // SDL_ttf shapes with HarfBuzz: the face's own advance scaled to the size, not hinted.
    // -1 where SDL_ttf moves the pen by the hinted advances TTF_GlyphMetrics32 gives.
    int ShapedAdvance(std::uint64_t id, std::uint32_t codepoint);
    // The outline width in pixels of the face an Id names.
    static int OutlineOf(std::uint64_t id) { return static_cast<int>(id & 0xffff); }
    // The Id of the same face without an outline.
    static std::uint64_t WithoutOutline(std::uint64_t id) { return id & ~std::uint64_t{0xffff}; }
    // Closes faces past the budget that were not used in `frame`.
    void Trim(std::uint64_t frame) { fonts_.Trim(frame); }
    // How many faces are open.
    std::size_t OpenFaces() const { return fonts_.Size(); }

private:
    enum Face { Regular, Bold, Italic, BoldItalic, Cjk, Hangul, HangulBold, FaceCount };
    struct Key {
        int face, px, style;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return static_cast<std::size_t>((k.face * 31 + k.px) * 31 + k.style);
        }
    };
    // An open face and the outline it was last set to.
    struct Opened {
        FontPtr font;
        int outline = 0;
    };

    TTF_Font* Open(int face, int px, int style, int outline, std::uint64_t frame);
    // The face of `file` read for its advances, opened when first needed; null when it cannot be.
    FT_Face Unscaled(int file);

    int fileOf_[FaceCount];  // a slanted or bold face may use the plain file; -1: none
    bool shaped_ = false;    // SDL_ttf shapes with HarfBuzz
    FT_Library library_ = nullptr;
    // Per file, read for its advances through `file`.
    struct UnscaledFace {
        FT_Face face = nullptr;
        FT_StreamRec stream{};
        SDL_RWops* file = nullptr;
    };
    // A code point's advance in a file's units.
    struct Advance {
        FT_Fixed units;
        FT_UShort perEm;
    };
    static constexpr std::size_t kKeptAdvances = 4096;
    std::array<UnscaledFace, FaceCount> unscaled_{};
    std::unordered_map<std::uint64_t, Advance> units_;  // by file and code point
    LruCache<Key, Opened, KeyHash> fonts_;
    bool warned_ = false;
};

}  // namespace engine
