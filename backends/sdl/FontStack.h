#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "backends/sdl/LruCache.h"
#include "backends/sdl/SdlHandles.h"

namespace engine {

// The fonts labels are drawn with, tried in order for each character: DejaVu Sans (Latin,
// Cyrillic, Greek), Droid Sans Fallback (kana, kanji, Chinese), Nanum Gothic (Hangul).
// Faces are opened per pixel size and kept while they are used.
class FontStack {
public:
    static constexpr int kSlots = 3;
    // The faces of one style, most preferred first; a slot is null when its file is missing.
    struct Set {
        std::array<TTF_Font*, kSlots> fonts{};
    };

    FontStack();
    // Fonts for a style at `px` pixels, with an outline of `outline` pixels (0: none).
    Set Fonts(int px, bool bold, bool italic, int outline, std::uint64_t frame);
    // The slot of `set` that draws `codepoint`, given the slot the run so far uses (-1: none).
    static int Choose(const Set& set, int current, std::uint32_t codepoint);
    // Closes faces past the budget that were not used in `frame`.
    void Trim(std::uint64_t frame) { fonts_.Trim(frame); }
    std::size_t OpenFonts() const { return fonts_.Size(); }

private:
    enum Face { Regular, Bold, Italic, BoldItalic, Cjk, Hangul, HangulBold, FaceCount };
    struct Key {
        int face, px, style, outline;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return static_cast<std::size_t>(((k.face * 31 + k.px) * 31 + k.style) * 131 + k.outline);
        }
    };

    TTF_Font* Open(int face, int px, int style, int outline, std::uint64_t frame);

    std::string files_[FaceCount];  // the file bytes, read once; fonts are opened from memory
    int fileOf_[FaceCount];         // a slanted or bold face may use the plain file; -1: none
    LruCache<Key, FontPtr, KeyHash> fonts_;
    bool warned_ = false;
};

}  // namespace engine
