#pragma once
#include <array>
#include <cstdint>

#include "backends/media/LruCache.h"
#include "backends/media/SdlHandles.h"

namespace engine {

// The fonts labels are drawn with, tried in order for each character: DejaVu Sans (Latin,
// Cyrillic, Greek), Droid Sans Fallback (kana, kanji, Chinese), Nanum Gothic (Hangul, first for
// every Korean letter, in Nanum Gothic Bold for bold text).
// Faces are opened per pixel size when a character first needs them, streamed from their
// files, and kept while they are used.
class FontStack {
public:
    static constexpr int kSlots = 3;
    static constexpr int kHangulSlot = 2;  // Korean letters come from this face whatever the others hold
    static constexpr std::size_t kKeptFaces = 6;  // opened faces kept beyond a frame's own
    // The faces of one style, most preferred first, each opened when first asked for.
    class Set {
    public:
        // The face of `slot`; null when its file is missing or cannot be opened.
        TTF_Font* Font(int slot);

    private:
        friend class FontStack;
        FontStack* stack_ = nullptr;
        std::array<int, kSlots> faces_{}, styles_{};
        int px_ = 0, outline_ = 0;
        std::uint64_t frame_ = 0;
        std::array<TTF_Font*, kSlots> fonts_{};
        std::array<bool, kSlots> opened_{};
    };

    FontStack();
    // Fonts for a style at `px` pixels, with an outline of `outline` pixels (0: none); opens none yet.
    Set Fonts(int px, bool bold, bool italic, int outline, std::uint64_t frame);
    // The slot of `set` that draws `codepoint`, given the slot the run so far uses (-1: none).
    // Later faces are opened only when the earlier ones lack the character.
    static int Choose(Set& set, int current, std::uint32_t codepoint);
    // Closes faces past the budget that were not used in `frame`.
    void Trim(std::uint64_t frame) { fonts_.Trim(frame); }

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

    int fileOf_[FaceCount];  // a slanted or bold face may use the plain file; -1: none
    LruCache<Key, FontPtr, KeyHash> fonts_;
    bool warned_ = false;
};

}  // namespace engine
