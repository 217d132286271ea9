/*
 * Turns text draw commands into textured quads. Place finds a command's label in a cache keyed by
 * text, size, outline, flags and fit, or lays it out, looks its glyphs up in the atlas and works
 * out where it lands. Draw takes that placement, colours and clips the quads and sends them out in
 * batches of one atlas page. The label's colour is in no key, so a layout outlives a change of
 * colour or shade. Place must come before Draw, which uses the quads and the frame it recorded;
 * Trim closes the frame.
 */
#include "backends/media/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "backends/media/RichText.h"
#include "backends/media/TextFit.h"
#include "backends/media/TextLayout.h"
#include "backends/media/TextureFilter.h"

namespace engine {
namespace {

// Labels kept beyond a frame's own: a screen's worth of labels of other screens and sizes.
constexpr std::size_t kLabelBudget = 2u << 20;
// Also bounds made_, which Trim clears once it holds more than twice as many entries.
constexpr std::size_t kMaxLabels = 600;

// Clamps before it rounds, so a shade that lifts a channel above 1 gives 255 instead of wrapping
// round; 0.5 gives 128.
Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(const Color& c, float shade, float alpha) {
    return {Channel(c.r * shade), Channel(c.g * shade), Channel(c.b * shade), Channel(alpha)};
}

// Rectangles that do not meet give all zeros, so callers need to test only the width.
SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
    return out;
}

}  // namespace

// How far a label made at another size may be stretched: ln(1.125), 12.5% either way.
constexpr float kNearEnough = 0.1178f;

// A label's size that has not changed for this many frames is laid out at that size.
constexpr std::uint64_t kSettleFrames = 8;

TextRenderer::TextRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), atlas_(renderer), labels_(kLabelBudget, kMaxLabels) {
    SDL_RendererInfo info{};
    // A failed query counts as a software renderer: AddTurned then turns glyphs one by one with
    // SDL_RenderCopyExF.
    meshes_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    // Room for 64 quads, at four vertices and six indices each, before the vectors grow.
    vertices_.reserve(256);
    indices_.reserve(384);
}

// Keeps the sizes with the latest laid out first: adding B to A, B, C gives B, A, C. When the
// array is full, a new size takes the place of the last one.
void TextRenderer::Made::Add(const Size& size) {
    auto last = sizes.begin() + static_cast<std::ptrdiff_t>(count);
    auto same = std::find_if(sizes.begin(), last, [&](const Size& s) {
        return s.px == size.px && s.outline == size.outline && s.fit == size.fit;
    });
    if (same == last) {
        if (count < kKept) ++count;
        same = sizes.begin() + static_cast<std::ptrdiff_t>(count) - 1;
    }
    std::rotate(sizes.begin(), same, same + 1);
    sizes[0] = size;
}

// Leaves out size, outline and fit, so that all sizes of one text and style share an entry in
// made_. The flags are shifted in 64 bits before SizeHash folds them: the bit for scale 1, bit 8
// of the flags, lands on bit 36 and still counts where size_t has 32 bits.
std::size_t TextRenderer::StyleHash(const KeyView& key) {
    return SizeHash(std::uint64_t{std::hash<std::string_view>{}(key.text)} ^
                    (static_cast<std::uint64_t>(key.flags) << 28));
}

// Looks for the cached label whose size is nearest in ratio to the one asked for, and sets `px` to
// that size only when it finds one. Asked for 40, a label of 36 will do (ln ratio 0.105), one of
// 35 will not (0.134). Of two equally near, the one made later wins, as it comes first.
TextRenderer::Label* TextRenderer::Near(const KeyView& key, std::uint64_t frame, int& px) {
    auto made = made_.find(StyleHash(key));
    if (made == made_.end()) return nullptr;
    Label* best = nullptr;
    float bestError = kNearEnough;
    for (std::size_t i = 0; i < made->second.count; ++i) {
        const Made::Size& size = made->second.sizes[i];
        const float error = std::fabs(std::log(static_cast<float>(size.px) / static_cast<float>(key.px)));
        if (error >= bestError) continue;
        // The recorded sizes are only hints: the label may have left the cache since, and is then
        // passed over. The lookup uses the outline and fit that size was made with, not those of
        // `key`.
        if (Label* label =
                labels_.Find(KeyView{key.text, size.px, size.outline, key.flags, size.fit}, frame)) {
            best = label;
            bestError = error;
            px = size.px;
        }
    }
    return best;
}

// Lays a label out from nothing: the tags are parsed, the spans shrunk or cut to the box if the
// command sets a least size, and the result set in lines. Glyph images are not looked up here;
// Find does that.
TextRenderer::Label TextRenderer::Build(const DrawCommand& command, float scale, const Fit& fit,
                                        std::uint64_t frame) {
    ++built_;
    int outline = OutlinePixels(command, scale);
    auto spans =
        RichText::Parse(*command.text, command.fontSize, command.bold, command.richText, command.unitScale);
    if (fit.boxW > 0) {
        TextFit::Fitted fitted = TextFit::Fit(std::move(spans), scale, fit.boxW, fit.boxH, outline,
                                              command.minFontSize / command.fontSize, fonts_, frame);
        spans = std::move(fitted.spans);
        // Rounds as TextFit did when it measured, so the outline takes just the room the fit
        // allowed for: 4 pixels at a share of 0.6 become 2, and an outline never shrinks to
        // nothing.
        if (outline > 0)
            outline = std::max(1, static_cast<int>(std::lround(static_cast<float>(outline) * fitted.share)));
    }
    Label label;
    label.laid = TextLayout::Lay(spans, scale, outline, command.align, fonts_, frame);
    return label;
}

// Fills the label's quads from the atlas. While the eviction count stands where it was, the quads
// and their glyph pointers still hold, and marking pages and glyphs as used in this frame is
// enough. Once it has moved, a page may have been emptied and filled anew, so every glyph is
// looked up again.
void TextRenderer::Find(Label& label, std::uint64_t frame) {
    if (label.foundAt == atlas_.Evictions()) {
        for (SDL_Texture* page : label.pages) atlas_.Touch(page, frame);
        for (const Quad& quad : label.quads) GlyphAtlas::Touch(*quad.found, frame);
        return;
    }
    label.quads.clear();
    label.pages.clear();
    for (std::size_t i = 0; i < label.laid.glyphs.size(); ++i) {
        const LaidGlyph& laid = label.laid.glyphs[i];
        GlyphAtlas::Glyph* glyph = atlas_.Find(laid.font, laid.codepoint, fonts_, frame);
        // A glyph that is missing or has no width gets no quad, so quads and laid glyphs do not
        // run in step; each quad keeps the index of its glyph for Draw to read its colour from.
        if (!glyph || glyph->src.w <= 0) continue;
        label.quads.push_back({glyph->page,
                               glyph->src,
                               {laid.x + glyph->dx, laid.y + glyph->dy, glyph->src.w, glyph->src.h},
                               i,
                               glyph});
        if (std::find(label.pages.begin(), label.pages.end(), glyph->page) == label.pages.end())
            label.pages.push_back(glyph->page);
    }
    // Finding a glyph may have emptied a page no label drew from this frame, never one of these.
    label.foundAt = atlas_.Evictions();
}

// The box and least size in whole pixels, as part of the key: a label cut for one box must not be
// found for another. A command without a least size gives an empty Fit, whatever its box, and
// Build then skips the fitting.
TextRenderer::Fit TextRenderer::FitOf(const DrawCommand& command, float scale) {
    if (command.minFontSize <= 0) return {};
    return {static_cast<int>(std::lround(std::fabs(command.w) * scale)),
            static_cast<int>(std::lround(std::fabs(command.h) * scale)),
            static_cast<int>(std::lround(command.minFontSize * scale))};
}

// A visible outline is at least one pixel wide, however small the scale.
int TextRenderer::OutlinePixels(const DrawCommand& command, float scale) {
    if (command.outlineWidth <= 0 || command.outline.a <= 0) return 0;
    return std::max(1, static_cast<int>(std::lround(command.outlineWidth * scale)));
}

// Gives back an empty placement, which Draw ignores, when there is nothing to show. Otherwise the
// placement points at a label inside the cache, so it is meant for the frame it was made in.
TextRenderer::Placement TextRenderer::Place(const DrawCommand& command, float scale, std::uint64_t frame,
                                            bool moving) {
    Placement placed;
    frame_ = frame;
    if (!command.text || command.text->empty() || command.fontSize <= 0 || command.color.a <= 0)
        return placed;
    const int px = std::clamp(static_cast<int>(std::lround(command.fontSize * scale)), 1, 1024);
    // Bold in bit 0, rich text in bit 1, the alignment from bit 2 and the scale in sixteenths from
    // bit 4, so a scale of 1.5 is stored as 24.
    const unsigned flags = (command.bold ? 1u : 0u) | (command.richText ? 2u : 0u) |
                           (static_cast<unsigned>(command.align) << 2) |
                           (static_cast<unsigned>(std::lround(scale * 16)) << 4);
    const KeyView key{*command.text, px, OutlinePixels(command, scale), flags, FitOf(command, scale)};
    Made& made = made_[StyleHash(key)];
    // Restarts the settling count at each change of size. A size that changed in frame 100 may
    // borrow a label up to frame 107 and is laid out for itself from frame 108.
    if (made.lastPx != key.px) {
        made.lastPx = key.px;
        made.movedFrame = frame;
    }
    // The size the label was really laid out at; it differs from `px` only when Near lends one.
    int madePx = px;
    Label* label = labels_.Find(key, frame);
    // A size on the move borrows the nearest made; one that holds gets its own.
    if (!label && moving && frame - made.movedFrame < kSettleFrames) label = Near(key, frame, madePx);
    if (!label) {
        Label built = Build(command, scale, key.fit, frame);
        // An estimate for the cache's budget, with a quad counted for each glyph although Find has
        // yet to make them.
        const std::size_t bytes =
            key.text.size() + built.laid.glyphs.size() * (sizeof(LaidGlyph) + sizeof(Quad)) + sizeof(Label);
        label = &labels_.Insert(Key{std::string(key.text), key.px, key.outline, key.flags, key.fit},
                                std::move(built), bytes, frame);
        made.Add({key.px, key.outline, key.fit});
    }
    // Needed for cached labels too: glyphs found for another label may have evicted their pages.
    Find(*label, frame);
    if (label->quads.empty()) return placed;
    const LaidText& laid = label->laid;

    // A borrowed label is stretched to the size asked for.
    const float stretch = static_cast<float>(px) / static_cast<float>(madePx);
    const float blockW = static_cast<float>(laid.blockW) * stretch;
    const float blockH = static_cast<float>(laid.blockH) * stretch;
    const float cx = command.x * scale, cy = command.y * scale;
    const float boxW = std::fabs(command.w) * scale;
    // The command's position is the centre of its box. With x 100, a box 80 wide and a block 50
    // wide, the block starts at 60 when aligned left, 75 when centred and 90 when aligned right.
    const float left = command.align == TextAlign::Left     ? cx - boxW / 2
                       : command.align == TextAlign::Center ? cx - blockW / 2
                                                            : cx + boxW / 2 - blockW;
    const float top = cy - blockH / 2;
    const float pad = static_cast<float>(laid.pad) * stretch;
    placed.label = label;
    placed.stretch = stretch;
    placed.dst = {left - pad, top - pad, blockW + 2 * pad, blockH + 2 * pad};
    // Unturned text laid out at its pixel size is copied onto whole pixels unfiltered.
    placed.straight = command.rotation == 0 && madePx == px;
    if (placed.straight) {
        placed.pixels = {static_cast<int>(std::lround(placed.dst.x)),
                         static_cast<int>(std::lround(placed.dst.y)), laid.blockW + 2 * laid.pad,
                         laid.blockH + 2 * laid.pad};
        placed.dst.x = static_cast<float>(placed.pixels.x);
        placed.dst.y = static_cast<float>(placed.pixels.y);
    }
    // Measured from the corner of `dst`, so it has to follow the rounding above, which may have
    // moved that corner.
    placed.centre = {cx - placed.dst.x, cy - placed.dst.y};
    return placed;
}

// Adds one quad to the batch. SDL_RenderGeometry takes a single texture per call, so a change of
// page sends out what has gathered first, which also keeps the drawing order. The colour sits in
// the vertices, so quads of different colours share a batch.
void TextRenderer::AddQuad(SDL_Texture* page, const SDL_Rect& src, const SDL_FRect& to,
                           const SDL_Color& color) {
    if (page != batchPage_) Flush();
    batchPage_ = page;
    int w = 0, h = 0;
    SDL_QueryTexture(page, nullptr, nullptr, &w, &h);
    const float u0 = static_cast<float>(src.x) / static_cast<float>(w);
    const float v0 = static_cast<float>(src.y) / static_cast<float>(h);
    const float u1 = static_cast<float>(src.x + src.w) / static_cast<float>(w);
    const float v1 = static_cast<float>(src.y + src.h) / static_cast<float>(h);
    const int first = static_cast<int>(vertices_.size());
    vertices_.push_back({{to.x, to.y}, color, {u0, v0}});
    vertices_.push_back({{to.x + to.w, to.y}, color, {u1, v0}});
    vertices_.push_back({{to.x + to.w, to.y + to.h}, color, {u1, v1}});
    vertices_.push_back({{to.x, to.y + to.h}, color, {u0, v1}});
    // Two triangles over the corners, which run clockwise from the top left. AddTurned counts on
    // the four vertices being the last in the batch.
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + k);
}

// A turned or stretched glyph: its place in the stretched label, turned clockwise about the
// label's centre as the whole label would be.
void TextRenderer::AddTurned(const Quad& quad, const Placement& placed, double degrees,
                             const SDL_Color& color) {
    const SDL_FRect to{placed.dst.x + static_cast<float>(quad.dst.x) * placed.stretch,
                       placed.dst.y + static_cast<float>(quad.dst.y) * placed.stretch,
                       static_cast<float>(quad.dst.w) * placed.stretch,
                       static_cast<float>(quad.dst.h) * placed.stretch};
    if (degrees == 0) {
        AddQuad(quad.page, quad.src, to, color);
        return;
    }
    const SDL_FPoint centre{placed.dst.x + placed.centre.x, placed.dst.y + placed.centre.y};
    if (!meshes_) {
        Flush();
        SDL_SetTextureColorMod(quad.page, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(quad.page, color.a);
        // SDL wants the pivot relative to the glyph's own corner; taken from the label's centre,
        // it turns all glyphs about one point.
        const SDL_FPoint about{centre.x - to.x, centre.y - to.y};
        SDL_RenderCopyExF(renderer_, quad.page, &quad.src, &to, degrees, &about, SDL_FLIP_NONE);
        // Labels share the page, so its colour and alpha go back to neutral after the copy.
        SDL_SetTextureColorMod(quad.page, 255, 255, 255);
        SDL_SetTextureAlphaMod(quad.page, 255);
        return;
    }
    AddQuad(quad.page, quad.src, to, color);
    const double turn = degrees * M_PI / 180.0;
    const float c = static_cast<float>(std::cos(turn)), s = static_cast<float>(std::sin(turn));
    for (std::size_t i = vertices_.size() - 4; i < vertices_.size(); ++i) {
        SDL_FPoint& p = vertices_[i].position;
        const float x = p.x - centre.x, y = p.y - centre.y;
        // With y pointing down this turns clockwise, as SDL_RenderCopyExF does: at 90 degrees a
        // point 10 to the right of the centre ends up 10 below it.
        p = {centre.x + x * c - y * s, centre.y + x * s + y * c};
    }
}

void TextRenderer::Flush() {
    if (batchPage_ && !indices_.empty())
        SDL_RenderGeometry(renderer_, batchPage_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
    batchPage_ = nullptr;
}

// Draws a placed label, its outline beneath its letters. Only a straight label is clipped to
// `pieces`; a turned or stretched one is drawn whole, once, whatever they hold.
void TextRenderer::Draw(const DrawCommand& command, const Placement& placed, std::span<const SDL_Rect> pieces,
                        float shade) {
    if (!placed.label) return;
    const SDL_Color fill = ToSdl(command.color, shade, command.color.a);
    const SDL_Color outline = ToSdl(command.outline, shade, command.outline.a * command.color.a);
    const LaidText& laid = placed.label->laid;
    // When the outline cannot be drawn apart, this is false and its glyphs are drawn one by one in
    // the loop below.
    const bool apart = Channel(command.outline.a * command.color.a) < 255 &&
                       DrawOutlineApart(command, placed, pieces, shade);
    const SDL_ScaleMode filter = placed.straight ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    // Set after DrawOutlineApart, which may have switched the same pages to nearest while drawing
    // its picture.
    for (SDL_Texture* page : placed.label->pages) SetTextureFilter(renderer_, page, filter);
    for (const Quad& quad : placed.label->quads) {
        const LaidGlyph& glyph = laid.glyphs[quad.glyph];
        if (apart && glyph.outline) continue;
        const SDL_Color color = glyph.outline  ? outline
                                : glyph.tinted ? ToSdl(glyph.tint, shade, glyph.tint.a * command.color.a)
                                               : fill;
        if (!placed.straight) {
            AddTurned(quad, placed, command.rotation, color);
            continue;
        }
        const SDL_Rect at{placed.pixels.x + quad.dst.x, placed.pixels.y + quad.dst.y, quad.dst.w, quad.dst.h};
        for (const SDL_Rect& piece : pieces) {
            const SDL_Rect in = Intersection(at, piece);
            if (in.w <= 0) continue;
            // The source is cut by as much as the target: a glyph at x 100, 12 wide, against a
            // piece starting at 105 keeps 7 columns and starts 5 further into its image.
            const SDL_Rect src{quad.src.x + in.x - at.x, quad.src.y + in.y - at.y, in.w, in.h};
            AddQuad(quad.page, src,
                    {static_cast<float>(in.x), static_cast<float>(in.y), static_cast<float>(in.w),
                     static_cast<float>(in.h)},
                    color);
        }
    }
    // Leaves the batch empty, so what is drawn next lies above this label and no leftover quad
    // ends up in the picture of DrawOutlineWhole.
    Flush();
}

// A translucent outline is drawn opaque into a picture of its own, and that picture drawn
// translucent: the outlines of neighbouring glyphs overlap, and blended one over the other
// they would show darker where they do. The picture is kept while the label fades.
bool TextRenderer::DrawOutlineApart(const DrawCommand& command, const Placement& placed,
                                    std::span<const SDL_Rect> pieces, float shade) {
    Label& label = *placed.label;
    const LaidText& laid = label.laid;
    if (laid.pad <= 0) return false;
    const Uint8 alpha = Channel(command.outline.a);
    // The picture carries the outline's own alpha, so a change of that draws it anew, while a fade
    // of the whole label only changes the alpha it is copied with. If it cannot be made it stays
    // null and is tried again at the next draw.
    if (!label.outline || label.outlineAlpha != alpha) {
        label.outline = DrawOutlineWhole(label, alpha);
        label.outlineAlpha = alpha;
        if (!label.outline) return false;
    }
    if (label.outlineDrawn != frame_) outlined_.push_back(&label);
    label.outlineDrawn = frame_;
    SDL_Texture* picture = label.outline.get();
    // The picture is white, so the colour set on it is the colour it shows, and a change of colour
    // or shade needs no new picture.
    const SDL_Color colour = ToSdl(command.outline, shade, command.color.a);
    SDL_SetTextureColorMod(picture, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(picture, colour.a);
    const SDL_Rect box{0, 0, laid.blockW + 2 * laid.pad, laid.blockH + 2 * laid.pad};
    if (!placed.straight) {
        SetTextureFilter(renderer_, picture, SDL_ScaleModeLinear);
        SDL_RenderCopyExF(renderer_, picture, &box, &placed.dst, command.rotation, &placed.centre,
                          SDL_FLIP_NONE);
        return true;
    }
    SetTextureFilter(renderer_, picture, SDL_ScaleModeNearest);
    for (const SDL_Rect& piece : pieces) {
        // Moves the piece into the picture's coordinates, cuts it there and moves it back: with
        // the label at x 60, a piece from 50 to 90 becomes -10 to 30, is cut to 0 to 30 and lands
        // on 60 to 90.
        const SDL_Rect src{piece.x - placed.pixels.x, piece.y - placed.pixels.y, piece.w, piece.h};
        const SDL_Rect in = Intersection(src, box);
        if (in.w <= 0) continue;
        const SDL_Rect to{in.x + placed.pixels.x, in.y + placed.pixels.y, in.w, in.h};
        SDL_RenderCopy(renderer_, picture, &in, &to);
    }
    return true;
}

// Draws the outline glyphs into a new texture the size of the label with its padding, or gives
// null when the texture cannot be made or drawn into. The quads count from the label's corner
// already, so they need no offset.
TexturePtr TextRenderer::DrawOutlineWhole(const Label& label, Uint8 alpha) {
    const LaidText& laid = label.laid;
    TexturePtr picture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         laid.blockW + 2 * laid.pad, laid.blockH + 2 * laid.pad));
    if (!picture) return nullptr;
    SDL_SetTextureBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
    // The target and clip are noted before the switch, since this runs in the middle of a frame
    // that goes on afterwards.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    if (SDL_SetRenderTarget(renderer_, picture.get()) != 0) return nullptr;
    // Cleared white, so that the soft edges stay white where they blend.
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 0);
    SDL_RenderClear(renderer_);
    for (SDL_Texture* page : label.pages) SetTextureFilter(renderer_, page, SDL_ScaleModeNearest);
    for (const Quad& quad : label.quads)
        if (laid.glyphs[quad.glyph].outline)
            AddQuad(quad.page, quad.src,
                    {static_cast<float>(quad.dst.x), static_cast<float>(quad.dst.y),
                     static_cast<float>(quad.dst.w), static_cast<float>(quad.dst.h)},
                    {255, 255, 255, alpha});
    // Has to come before the target is put back, or the batched quads would land on the frame
    // instead of the picture.
    Flush();
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    return picture;
}

void TextRenderer::Trim(std::uint64_t frame) {
    // Before the layouts are trimmed: only those drawn in this frame stay listed, and they stay.
    std::erase_if(outlined_, [&](Label* label) {
        if (label->outlineDrawn == frame) return false;
        // The label may stay in the cache with its layout; only its picture goes, and a later draw
        // that needs one makes it again.
        label->outline.reset();
        return true;
    });
    labels_.Trim(frame);
    atlas_.Trim(frame);
    // Only a hint of what was made: forgotten whole before texts that change (a counter) pile up.
    if (made_.size() > 2 * kMaxLabels) made_.clear();
    fonts_.Trim(frame);
}

}  // namespace engine
