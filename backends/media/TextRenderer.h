#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "backends/media/FontStack.h"
#include "backends/media/LruCache.h"
#include "backends/media/SdlHandles.h"
#include "backends/media/SizeHash.h"
#include "engine/render/DrawList.h"

namespace engine {

// Draws labels: rich text split into runs per font of the stack, laid out in lines and
// composed into a texture that is cached by content and style. Glyphs are white and
// tinted when drawn, so a colour tween does not re-render; only colour tags bake colours.
// A label whose size is moving (a scale tween) is drawn from the nearest size made,
// stretched, while one is within 12.5%; once its size has held for a few frames it gets its own.
class TextRenderer {
public:
    explicit TextRenderer(SDL_Renderer* renderer);
    // Where a Text command's label goes, made or found in the cache; `scale` is device
    // pixels per window pixel. No fill when there is nothing to draw. Valid until the next Trim.
    struct Placement {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        bool baked = false;     // colour tags baked into the fill
        bool straight = false;  // unturned: copied 1:1 onto `pixels`
        SDL_FRect dst{};
        SDL_Rect pixels{};
        SDL_FPoint centre{};  // of the turn, from dst's corner
    };
    // `moving`: a label whose size is on the move may be drawn from a near size (frames shown
    // in a window; captures lay every label out at its own size).
    Placement Place(const DrawCommand& command, float scale, std::uint64_t frame, bool moving = false);
    // Draws a placed label: the given pieces of `pixels` when straight, else the whole turned
    // quad; its colours times `shade`.
    void Draw(const DrawCommand& command, const Placement& placed, std::span<const SDL_Rect> pieces,
              float shade);
    // Frees labels and fonts past the budget that were not drawn in `frame`; ends the frame.
    void Trim(std::uint64_t frame);
    std::size_t CachedLabels() const { return labels_.Size(); }
    // How many labels were rendered rather than found in the cache, since creation.
    std::uint64_t LabelsBuilt() const { return built_; }

private:
    struct Label {
        TexturePtr fill, outline;
        int blockW = 0, blockH = 0, pad = 0;  // device pixels; the textures add `pad` around the block
    };
    // A label that shrinks to fit is laid out for its box: its size in pixels and the least font size.
    struct Fit {
        int boxW = 0, boxH = 0, leastPx = 0;
        bool operator==(const Fit&) const = default;
    };
    struct KeyView {
        std::string_view text;
        int px, outline;
        unsigned flags;
        std::uint32_t baked;
        Fit fit;
    };
    struct Key {
        std::string text;
        int px, outline;
        unsigned flags;
        std::uint32_t baked;
        Fit fit;
        KeyView View() const { return {text, px, outline, flags, baked, fit}; }
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& k) const {
            return SizeHash(std::uint64_t{std::hash<std::string_view>{}(k.text)} ^
                            (static_cast<std::uint64_t>(k.px) * 2654435761u) ^
                            (static_cast<std::uint64_t>(k.outline) << 20) ^
                            (static_cast<std::uint64_t>(k.flags) << 28) ^
                            (static_cast<std::uint64_t>(k.baked) * 40503u) ^
                            (static_cast<std::uint64_t>(k.fit.boxW) << 36) ^
                            (static_cast<std::uint64_t>(k.fit.boxH) << 48) ^
                            (static_cast<std::uint64_t>(k.fit.leastPx) * 97u));
        }
        std::size_t operator()(const Key& k) const { return (*this)(k.View()); }
    };
    struct KeyEq {
        using is_transparent = void;
        static bool Same(const KeyView& a, const KeyView& b) {
            return a.text == b.text && a.px == b.px && a.outline == b.outline && a.flags == b.flags &&
                   a.baked == b.baked && a.fit == b.fit;
        }
        bool operator()(const Key& a, const Key& b) const { return Same(a.View(), b.View()); }
        bool operator()(const KeyView& a, const Key& b) const { return Same(a, b.View()); }
        bool operator()(const Key& a, const KeyView& b) const { return Same(a.View(), b); }
    };

    // The sizes last made of one text in one style, most recent first.
    struct Made {
        static constexpr std::size_t kKept = 8;
        struct Size {
            int px, outline;
            Fit fit;
        };
        std::array<Size, kKept> sizes{};
        std::size_t count = 0;
        int lastPx = 0;                // the size last drawn
        std::uint64_t movedFrame = 0;  // when it last changed
        void Add(const Size& size);
    };

    Label Build(const DrawCommand& command, float scale, const Fit& fit, std::optional<Color> baked,
                std::uint64_t frame);
    // A made label of `key`'s text and style within 12.5% of its size; its size goes in `px`.
    Label* Near(const KeyView& key, std::uint64_t frame, int& px);
    static std::size_t StyleHash(const KeyView& key);
    static Fit FitOf(const DrawCommand& command, float scale);
    static int OutlinePixels(const DrawCommand& command, float scale);

    SDL_Renderer* renderer_;
    FontStack fonts_;
    LruCache<Key, Label, KeyHash, KeyEq> labels_;
    std::unordered_map<std::size_t, Made> made_;  // by StyleHash
    std::uint64_t built_ = 0;
};

}  // namespace engine
