#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backends/media/FontStack.h"
#include "backends/media/GlyphAtlas.h"
#include "backends/media/LruCache.h"
#include "backends/media/SdlHandles.h"
#include "backends/media/SizeHash.h"
#include "backends/media/TextLayout.h"
#include "engine/render/DrawList.h"

namespace engine {

// Draws labels: rich text split into runs per font of the stack, laid out in lines (cached by
// content and style) and drawn as quads from the shared glyph atlas. Glyphs are white and
// tinted when drawn, so a colour tween, or a colour tag's label changing colour, lays nothing out.
// A label whose size is moving (a scale tween) is drawn from the nearest size made,
// stretched, while one is within 12.5%; once its size has held for a few frames it gets its own.
class TextRenderer {
public:
    explicit TextRenderer(SDL_Renderer* renderer);
    // Where a Text command's label goes, made or found in the cache; `scale` is device
    // pixels per window pixel. No fill when there is nothing to draw. Valid until the next Trim.
    struct Label;
    struct Placement {
        Label* label = nullptr;
        bool straight = false;  // unturned: copied 1:1 onto `pixels`
        SDL_FRect dst{};
        SDL_Rect pixels{};
        SDL_FPoint centre{};  // of the turn, from dst's corner
        float stretch = 1;    // of a label laid out at a near size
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
    const GlyphAtlas& Atlas() const { return atlas_; }
    // How many labels were rendered rather than found in the cache, since creation.
    std::uint64_t LabelsBuilt() const { return built_; }

    // A glyph of a label where it is drawn from and to: `dst` in pixels from the label's corner.
    struct Quad {
        SDL_Texture* page;
        SDL_Rect src, dst;
        std::size_t glyph;         // in laid.glyphs
        GlyphAtlas::Glyph* found;  // in the atlas, while its evictions stay as at `foundAt`
    };
    struct Label {
        LaidText laid;
        std::vector<Quad> quads;        // found in the atlas
        std::uint64_t foundAt = ~0ull;  // the atlas's evictions then
        std::vector<SDL_Texture*> pages;
        // The outline drawn whole, white, while the label is drawn translucent.
        TexturePtr outline;
        Uint8 outlineAlpha = 0;
        std::uint64_t outlineDrawn = 0;  // the frame it was last drawn in
    };

private:
    // A label that shrinks to fit is laid out for its box: its size in pixels and the least font size.
    struct Fit {
        int boxW = 0, boxH = 0, leastPx = 0;
        bool operator==(const Fit&) const = default;
    };
    struct KeyView {
        std::string_view text;
        int px, outline;
        unsigned flags;
        Fit fit;
    };
    struct Key {
        std::string text;
        int px, outline;
        unsigned flags;
        Fit fit;
        KeyView View() const { return {text, px, outline, flags, fit}; }
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& k) const {
            return SizeHash(std::uint64_t{std::hash<std::string_view>{}(k.text)} ^
                            (static_cast<std::uint64_t>(k.px) * 2654435761u) ^
                            (static_cast<std::uint64_t>(k.outline) << 20) ^
                            (static_cast<std::uint64_t>(k.flags) << 28) ^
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
                   a.fit == b.fit;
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

    Label Build(const DrawCommand& command, float scale, const Fit& fit, std::uint64_t frame);
    // Finds the label's glyphs in the atlas again when pages were emptied since, and keeps its pages.
    void Find(Label& label, std::uint64_t frame);
    // Adds the quad for `quad` drawn into `to`, in the label's colours, to the batch.
    void AddQuad(SDL_Texture* page, const SDL_Rect& src, const SDL_FRect& to, const SDL_Color& color);
    void AddTurned(const Quad& quad, const Placement& placed, double degrees, const SDL_Color& color);
    void Flush();
    // Draws a translucent outline from a picture of it whole; false when it cannot (then it is
    // drawn glyph by glyph).
    bool DrawOutlineApart(const DrawCommand& command, const Placement& placed,
                          std::span<const SDL_Rect> pieces, float shade);
    // Draws the label's outline, white, into a picture of its own.
    TexturePtr DrawOutlineWhole(const Label& label, Uint8 alpha);
    // A made label of `key`'s text and style within 12.5% of its size; its size goes in `px`.
    Label* Near(const KeyView& key, std::uint64_t frame, int& px);
    static std::size_t StyleHash(const KeyView& key);
    static Fit FitOf(const DrawCommand& command, float scale);
    static int OutlinePixels(const DrawCommand& command, float scale);

    SDL_Renderer* renderer_;
    bool meshes_ = false;  // turned glyphs as triangles; the software renderer turns copies its own way
    FontStack fonts_;
    GlyphAtlas atlas_;
    LruCache<Key, Label, KeyHash, KeyEq> labels_;
    std::unordered_map<std::size_t, Made> made_;  // by StyleHash
    std::uint64_t built_ = 0;
    SDL_Texture* batchPage_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Label*> outlined_;  // labels holding an outline picture, all drawn this frame
    std::uint64_t frame_ = 0;
};

}  // namespace engine
