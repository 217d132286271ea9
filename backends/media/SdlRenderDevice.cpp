/*
 * Draws a list of commands through an SDL renderer while filling as few pixels as it can. Draw
 * first walks the list to prepare textures, then Plan works out where each command lands and which
 * parts stay uncovered. SortStill compares the result with the frame before and decides whether a
 * kept layer is worth updating, and DrawFrame paints the whole frame or one changed box. The steps
 * share planned_, visible_ and the clip stack and must run in this order. Present draws to the
 * window, the other entry points to textures of their own.
 */
#include "backends/media/SdlRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "backends/media/CoverMesh.h"
#include "backends/media/DissolveNoise.h"
#include "backends/media/FlatArt.h"
#include "backends/media/PngFile.h"
#include "backends/media/TextureFilter.h"
#include "backends/media/WindowOverlay.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Values outside 0 to 1 are clamped before the conversion. Opacity is judged on this rounded value
// elsewhere, so an alpha of 0.999 counts as 255.
Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0) return b;
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

std::uint64_t Area(const SDL_Rect& r) {
    return static_cast<std::uint64_t>(r.w) * static_cast<std::uint64_t>(r.h);
}

// FNV-1a over the bytes of what a quad looks like: equal signatures, equal pixels.
class Signature {
public:
    // Hashes the raw bytes, so a type with padding could give equal values different signatures;
    // the overloads below go field by field. 0.0f and -0.0f also differ, which at worst costs a
    // redraw.
    template <class T>
    Signature& Add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(T); ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
        return *this;
    }
    Signature& Add(const SDL_Rect& r) { return Add(r.x).Add(r.y).Add(r.w).Add(r.h); }
    Signature& Add(const SDL_FRect& r) { return Add(r.x).Add(r.y).Add(r.w).Add(r.h); }
    Signature& Add(const Color& c) { return Add(c.r).Add(c.g).Add(c.b).Add(c.a); }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

Color Shaded(const Color& c, float shade) {
    return {c.r * shade, c.g * shade, c.b * shade, c.a};
}

// Rounds the edges and not the size, so neighbours that share an edge share it in pixels too. At a
// scale of 1.5 the units 0 to 1 and 1 to 2 become the pixels 0 to 2 and 2 to 3, with no gap or
// overlap.
SDL_Rect DeviceRect(float x, float y, float w, float h, float scale) {
    const int left = static_cast<int>(std::lround(x * scale));
    const int top = static_cast<int>(std::lround(y * scale));
    const int right = static_cast<int>(std::lround((x + w) * scale));
    const int bottom = static_cast<int>(std::lround((y + h) * scale));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Window* window, MissingAssets* missing)
    : renderer_(renderer),
      window_(window),
      textures_(renderer, missing ? *missing : ownMissing_),
      text_(renderer),
      still_(renderer) {
    SDL_RendererInfo info{};
    // The software renderer turns a copy its own way and its triangles another.
    meshes_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    // These buffers are emptied and refilled from frame to frame and keep their memory; the sizes
    // are only a start and not limits.
    clips_.reserve(16);
    vertices_.reserve(1024);
    indices_.reserve(4096);
    wants_.reserve(256);
    planned_.reserve(256);
    limited_.reserve(64);
}

SdlRenderDevice::~SdlRenderDevice() = default;

Vec2 SdlRenderDevice::LogicalSize() const {
    // Window units can be larger than pixels on a dense display. Without a window the output size
    // serves, which makes the scale in Present 1.
    int w = 0, h = 0;
    if (window_)
        SDL_GetWindowSize(window_, &w, &h);
    else
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderDevice::Present(const DrawList& frame) {
    // Comes before the size query, because SDL reports the size of the current render target while
    // one is set.
    SDL_SetRenderTarget(renderer_, nullptr);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const Vec2 logical = LogicalSize();
    presenting_ = true;
    // A window 1280 units wide with an output of 2560 pixels is drawn at a scale of 2.
    Draw(frame, logical.x > 0 ? static_cast<float>(outW) / logical.x : 1.0f);
    presenting_ = false;
    // Drawn after the frame and straight to the window, so it enters neither the kept layer nor a
    // captured picture.
    if (overlay_) overlay_->Draw();
    SDL_RenderPresent(renderer_);
}

// On success the texture stays the renderer's target, so that the caller can read from it; both
// callers set the target back to null. The texture is made anew only when the logical size
// changes.
bool SdlRenderDevice::DrawToTarget(TexturePtr& target, const DrawList& frame) {
    const Vec2 size = LogicalSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    int tw = 0, th = 0;
    if (target) SDL_QueryTexture(target.get(), nullptr, nullptr, &tw, &th);
    if (!target || tw != w || th != h)
        target.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!target || SDL_SetRenderTarget(renderer_, target.get()) != 0) return false;
    // Off screen, one logical unit is one pixel, whatever the display's density.
    Draw(frame, 1.0f);
    return true;
}

SurfacePtr SdlRenderDevice::Render(const DrawList& frame) {
    if (!DrawToTarget(captureTarget_, frame)) {
        Log::Error("Cannot draw a frame off screen: {}", SDL_GetError());
        SDL_SetRenderTarget(renderer_, nullptr);
        return nullptr;
    }
    int w = 0, h = 0;
    SDL_QueryTexture(captureTarget_.get(), nullptr, nullptr, &w, &h);
    SurfacePtr surface = MakeArgbSurface(w, h);
    // Reads from the current target, so this has to happen before the target is set back below.
    const bool read = surface && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                      surface->pixels, surface->pitch) == 0;
    if (!read) Log::Error("Cannot read the frame back: {}", SDL_GetError());
    SDL_SetRenderTarget(renderer_, nullptr);
    return read ? std::move(surface) : nullptr;
}

bool SdlRenderDevice::Capture(const DrawList& frame, const std::filesystem::path& png) {
    SurfacePtr surface = Render(frame);
    if (!surface) return false;
    const std::string failed = WritePngFile(surface.get(), png);
    if (!failed.empty()) {
        Log::Error("Cannot write screenshot {}: {}", png.string(), failed);
        return false;
    }
    return true;
}

void SdlRenderDevice::RenderOffscreen(const DrawList& frame) {
    if (!DrawToTarget(offscreenTarget_, frame))
        Log::Error("Cannot draw a frame off screen: {}", SDL_GetError());
    SDL_SetRenderTarget(renderer_, nullptr);
}

Vec2 SdlRenderDevice::TextureSize(AssetId texture) {
    return texture == 0 ? Vec2{} : textures_.NaturalSize(texture);
}

void SdlRenderDevice::Preload(AssetId texture) {
    textures_.Preload(texture);
}

std::string SdlRenderDevice::Name() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

void SdlRenderDevice::Draw(const DrawList& frame, float scale) {
    // A clip left from earlier drawing would cut this frame, so it is lifted first.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const Rect& v = frame.viewport;
    const SDL_Rect viewport =
        v.w > 0 && v.h > 0 ? DeviceRect(v.x, v.y, v.w, v.h, scale) : SDL_Rect{0, 0, outW, outH};
    // The bottom entry is the viewport and is never popped. Both walks over the commands start
    // from it, and the resize after each drops clips that the list pushed without popping.
    clips_.clear();
    clips_.push_back({viewport, viewport.w <= 0 || viewport.h <= 0});
    PrepareTextures(frame, scale);
    clips_.resize(1);
    Plan(frame, scale);
    clips_.resize(1);

    // planned_ has one entry for each command, so the backdrop's index serves for both lists. Dims
    // drawn over the background are already part of clearShade_.
    const Color c =
        Shaded(backdrop_ < planned_.size() ? frame.commands[backdrop_].color : frame.clear, clearShade_);
    // Bars only where the viewport leaves some: each full-window fill costs a software rasteriser dearly.
    const bool bars =
        viewport.x > 0 || viewport.y > 0 || viewport.x + viewport.w < outW || viewport.y + viewport.h < outH;
    std::uint64_t filled = 0;
    // What the whole background depends on; when any of it changes, the layer no longer holds a
    // usable picture.
    const std::uint64_t setting = Signature().Add(c).Add(viewport).Add(outW).Add(outH).Value();
    // Needs the results of Plan. The layer can also be null because no texture could be had, and
    // then the frame is drawn directly.
    SDL_Texture* layer = SortStill(frame, outW, outH, setting) ? still_.Texture(outW, outH) : nullptr;
    if (layer) {
        // The layer holds the frame before: what changed is drawn into it, then it is copied whole.
        SDL_Texture* target = SDL_GetRenderTarget(renderer_);
        // The target is remembered and put back, as Draw also runs for off-screen textures and not
        // just for the window.
        SDL_SetRenderTarget(renderer_, layer);
        if (remake_)
            filled += DrawFrame(frame, c, viewport, bars, nullptr);
        else
            for (const SDL_Rect& box : dirty_.Boxes()) filled += DrawFrame(frame, c, viewport, bars, &box);
        SDL_SetRenderTarget(renderer_, target);
        still_.Drawn(setting);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, layer, nullptr, nullptr);
        filled += static_cast<std::uint64_t>(outW) * static_cast<std::uint64_t>(outH);
    } else {
        filled += DrawFrame(frame, c, viewport, bars, nullptr);
    }
    lastFilled_ = filled;
    totalFilled_ += lastFilled_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // planned_ holds raw pointers to textures and labels of these caches, so trimming waits until
    // the last draw. The frame number goes up after that, so that the whole frame uses one value.
    textures_.Trim(frame_, outW, outH);
    text_.Trim(frame_);
    ++frame_;
}

// The sprites the frame will draw with a texture, found with the same clipping as drawing.
void SdlRenderDevice::PrepareTextures(const DrawList& frame, float scale) {
    // The conditions below have to agree with those in PlanSprite: a sprite that gets a raster
    // there should be asked for here, and one drawn as flat shapes needs none.
    wants_.clear();
    for (const DrawCommand& command : frame.commands) {
        if (command.kind == DrawCommand::Kind::ClipPush) {
            PushClipRect(command, scale);
        } else if (command.kind == DrawCommand::Kind::ClipPop) {
            if (clips_.size() > 1) clips_.pop_back();
        } else if (command.kind == DrawCommand::Kind::Sprite && !clips_.back().empty &&
                   command.texture != 0 && command.color.a > 0 && command.w != 0 && command.h != 0 &&
                   !DrawnFlat(command)) {
            // Sizes are in device pixels and without sign, since a negative width only mirrors:
            // -40 at a scale of 2 asks for 80.
            wants_.push_back({command.texture, std::fabs(command.w) * scale, std::fabs(command.h) * scale,
                              command.slice * scale});
        }
    }
    // Only a presented frame passes the time, in seconds; a frame drawn off screen passes none.
    textures_.Prepare(
        wants_, frame_,
        presenting_ ? std::optional<double>(static_cast<double>(SDL_GetTicks64()) / 1000.0) : std::nullopt);
}

namespace {

// Smaller opaque parts are not worth a draw call of their own.
constexpr long kWorthUnblended = 4096;

// SDL can leave a negative size in its output when nothing overlaps. An explicit zero keeps the
// tests for w > 0 and the unsigned product in Area correct.
SDL_Rect Within(const SDL_Rect& r, const SDL_Rect& clip) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&r, &clip, &out)) return {0, 0, 0, 0};
    return out;
}

// Places a part given in a picture's own pixels inside outer, mirrored if asked. In an outer box
// at x 100 and 40 wide, a part at 5 and 10 wide lands at 105, or at 125 when flipped.
SDL_Rect Offset(const SDL_Rect& inner, const SDL_Rect& outer, bool flipX, bool flipY) {
    return {outer.x + (flipX ? outer.w - inner.x - inner.w : inner.x),
            outer.y + (flipY ? outer.h - inner.y - inner.h : inner.y), inner.w, inner.h};
}

// Rounds outwards so that partly touched pixels are included: from 1.2 to 3.7 it covers 1 to 4.
SDL_Rect Bounding(const SDL_FRect& r) {
    const int left = static_cast<int>(std::floor(r.x)), top = static_cast<int>(std::floor(r.y));
    return {left, top, static_cast<int>(std::ceil(r.x + r.w)) - left,
            static_cast<int>(std::ceil(r.y + r.h)) - top};
}

// The box a quad turned about its centre covers.
SDL_FRect Turned(const SDL_FRect& r, float degrees) {
    if (degrees == 0) return r;
    // A quad of 100 by 20 turned by 90 degrees covers 20 by 100 about the same centre.
    const float radians = degrees * 3.14159265f / 180.0f;
    const float c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
    const float w = r.w * c + r.h * s, h = r.w * s + r.h * c;
    return {r.x + r.w / 2 - w / 2, r.y + r.h / 2 - h / 2, w, h};
}

}  // namespace

// Where each command lands and what of it stays in view under the opaque quads drawn after it.
void SdlRenderDevice::Plan(const DrawList& frame, float scale) {
    // Every command gets an entry, clips and skipped ones included, so planned_[i] belongs to
    // frame.commands[i] in the later steps.
    planned_.clear();
    visible_.Clear();
    backdrop_ = kNoQuad;
    for (const DrawCommand& command : frame.commands) {
        Planned planned;
        const Clip& clip = clips_.back();
        // Copied rather than referred to, because a push below may move the stack's memory and a
        // pop drops the entry.
        planned.clip = clip.rect;
        if (command.kind == DrawCommand::Kind::ClipPush) {
            PushClipRect(command, scale);
        } else if (command.kind == DrawCommand::Kind::ClipPop) {
            if (clips_.size() > 1) clips_.pop_back();
        } else if (!clip.empty && command.kind == DrawCommand::Kind::Sprite) {
            // A later backdrop replaces an earlier one. Backdrops and dims add no quad of their
            // own: the first becomes the clear colour, the second a factor on what lies before it.
            if (IsBackdrop(command, scale))
                backdrop_ = planned_.size();
            else if (!Dims(command, scale, planned))
                PlanSprite(command, scale, planned);
        } else if (!clip.empty && command.kind == DrawCommand::Kind::Text) {
            planned.label = text_.Place(command, scale, frame_, presenting_);
            if (planned.label.label) {
                const SDL_Rect fills = planned.label.straight
                                           ? planned.label.pixels
                                           : Bounding(Turned(planned.label.dst, command.rotation));
                // The empty second rectangle says that text hides nothing, since its glyphs leave
                // gaps.
                planned.quad = visible_.Add(Within(fills, clip.rect), {});
                planned.whole = !planned.label.straight;
            }
        }
        planned_.push_back(planned);
    }
    visible_.Solve();
    // An opaque plain quad over the whole viewport hides all before it and is drawn as the
    // clear, which costs a rasteriser far less than filling the same pixels.
    if (backdrop_ != kNoQuad)
        for (std::size_t i = 0; i < backdrop_; ++i) planned_[i] = Planned{};
    // A dim darkens everything drawn before it by the same factor, and blending is linear in
    // colour: the quads under it are drawn darker instead of filling the screen once more.
    float shade = 1;
    // Walks backwards so that each entry gathers the dims drawn after it. With a dim of 0.5 and a
    // later one of 0.2, quads before both get 0.5 * 0.8 = 0.4, those between them 0.8 and those
    // after them 1. Entries before a backdrop were reset above, so their dims no longer count.
    for (std::size_t i = planned_.size(); i-- > 0;) {
        if (planned_[i].dims > 0) shade *= 1 - planned_[i].dims;
        planned_[i].shade = shade;
    }
    clearShade_ = shade;
}

bool SdlRenderDevice::CoversViewport(const DrawCommand& command, float scale) const {
    // A second clip on the stack could cut the quad, so just the bare viewport qualifies.
    if (command.texture != 0 || command.rotation != 0 || command.dissolve > 0 || clips_.size() != 1)
        return false;
    const float w = std::fabs(command.w) * scale, h = std::fabs(command.h) * scale;
    // Compared after rounding to pixels: a quad 1919.6 wide centred at 960 still covers a viewport
    // from 0 to 1920.
    const SDL_Rect covers = DeviceRect(command.x * scale - w / 2, command.y * scale - h / 2, w, h, 1.0f);
    const SDL_Rect& viewport = clips_.front().rect;
    SDL_Rect overlap;
    return SDL_IntersectRect(&covers, &viewport, &overlap) && SDL_RectEquals(&overlap, &viewport);
}

bool SdlRenderDevice::IsBackdrop(const DrawCommand& command, float scale) const {
    return Channel(command.color.a) == 255 && CoversViewport(command, scale);
}

// Accepts black that is not fully opaque, over the whole viewport; a smaller quad would darken
// only parts of the quads below, which a single factor cannot express. An alpha of 128 gives 128 /
// 255, about 0.5.
bool SdlRenderDevice::Dims(const DrawCommand& command, float scale, Planned& planned) const {
    const Color& c = command.color;
    if (Channel(c.r) != 0 || Channel(c.g) != 0 || Channel(c.b) != 0 || Channel(c.a) == 255 ||
        !CoversViewport(command, scale))
        return false;
    planned.dims = static_cast<float>(Channel(c.a)) / 255.0f;
    return true;
}

FlatArt* SdlRenderDevice::DrawnFlat(const DrawCommand& command) {
    // Null means that the sprite is drawn from a raster. PrepareTextures and PlanSprite both ask
    // here, so they cannot disagree on which sprites need one.
    if (!meshes_ || command.rotation == 0 || command.dissolve > 0 || command.slice.x > 0) return nullptr;
    return flatArt_.Of(command.texture, textures_);
}

// Chooses among a plain fill, flat shapes, a 1:1 copy and a stretched or turned copy. A sprite
// with nothing to show returns before it adds a quad, and DrawFrame passes over it.
void SdlRenderDevice::PlanSprite(const DrawCommand& command, float scale, Planned& planned) {
    if (command.color.a <= 0 || command.w == 0 || command.h == 0) return;
    const Clip& clip = clips_.back();
    const float w = std::fabs(command.w) * scale, h = std::fabs(command.h) * scale;
    // A command's position is its centre: x 100 and width 40 at a scale of 2 start at 200 - 40 =
    // 160.
    planned.dst = {command.x * scale - w / 2, command.y * scale - h / 2, w, h};
    const bool opaqueTint = Channel(command.color.a) == 255;
    if (command.texture == 0 && command.rotation == 0 && command.dissolve <= 0) {
        planned.exact = true;
        planned.pixels = DeviceRect(planned.dst.x, planned.dst.y, w, h, 1.0f);
        const SDL_Rect fills = Within(planned.pixels, clip.rect);
        // Only a fully opaque quad may hide what is under it; a translucent one still needs those
        // pixels to blend with.
        if (opaqueTint) planned.opaque = fills;
        planned.quad = visible_.Add(fills, planned.opaque);
        return;
    }
    if ((planned.flat = DrawnFlat(command))) {
        // Drawn as its shapes: no raster of it is made.
        planned.flipX = command.flipX != (command.w < 0);
        planned.flipY = command.h < 0;
        planned.quad = visible_.Add(Within(Bounding(Turned(planned.dst, command.rotation)), clip.rect), {});
        planned.whole = true;
        return;
    }
    planned.found = textures_.Get(command.texture, w, h, DissolveNoise::Level(command.dissolve), frame_,
                                  command.slice * scale);
    if (!planned.found.texture) return;
    planned.flipX = command.flipX != (command.w < 0);
    planned.flipY = command.h < 0;
    // A raster of the drawn size goes on whole pixels, unfiltered: the cheapest copy there is.
    if (command.rotation == 0 && planned.found.w == TextureCache::Pixels(w) &&
        planned.found.h == TextureCache::Pixels(h)) {
        // The raster is centred on the wanted place. If w is 50.4 and the raster 50, it starts 0.2
        // further right before rounding.
        planned.exact = true;
        planned.pixels = {
            static_cast<int>(std::lround(planned.dst.x + (w - static_cast<float>(planned.found.w)) / 2)),
            static_cast<int>(std::lround(planned.dst.y + (h - static_cast<float>(planned.found.h)) / 2)),
            planned.found.w, planned.found.h};
        // The content part is what the sprite touches and the opaque part what it hides. Both
        // mirror with the picture, and a translucent tint leaves nothing hidden.
        const AlphaBounds& bounds = planned.found.bounds;
        const SDL_Rect fills =
            Within(Offset(bounds.content, planned.pixels, planned.flipX, planned.flipY), clip.rect);
        if (opaqueTint)
            planned.opaque =
                Within(Offset(bounds.opaque, planned.pixels, planned.flipX, planned.flipY), clip.rect);
        planned.quad = visible_.Add(fills, planned.opaque);
        return;
    }
    if (command.rotation == 0) {
        // A stretched raster goes on whole pixels too: a slow sway or breath then draws the
        // same picture for several frames in a row, which the kept layer does not redraw.
        const SDL_Rect snapped = DeviceRect(planned.dst.x, planned.dst.y, planned.dst.w, planned.dst.h, 1.0f);
        planned.dst = {static_cast<float>(snapped.x), static_cast<float>(snapped.y),
                       static_cast<float>(snapped.w), static_cast<float>(snapped.h)};
    }
    SDL_FRect fills = planned.dst;
    const SDL_Rect& content = planned.found.bounds.content;
    if (command.rotation == 0 && planned.found.w > 0 && planned.found.h > 0 && content.w > 0) {
        // A stretched raster fills the stretch of the part it draws anything in.
        const float sx = planned.dst.w / static_cast<float>(planned.found.w);
        const float sy = planned.dst.h / static_cast<float>(planned.found.h);
        // With a raster 100 wide stretched to 150, content from 10 and 40 wide fills from 15 and
        // 60 wide. The narrower box keeps empty margins out of the dirty area.
        const SDL_Rect seen =
            Offset(content, {0, 0, planned.found.w, planned.found.h}, planned.flipX, planned.flipY);
        fills = {planned.dst.x + static_cast<float>(seen.x) * sx,
                 planned.dst.y + static_cast<float>(seen.y) * sy, static_cast<float>(seen.w) * sx,
                 static_cast<float>(seen.h) * sy};
    }
    // Adds no opaque part, because filtering and turning soften edges. Such a quad is not cut into
    // pieces but drawn in one go under the clip.
    planned.quad = visible_.Add(Within(Bounding(Turned(fills, command.rotation)), clip.rect), {});
    planned.whole = true;
}

void SdlRenderDevice::DrawSprite(const DrawCommand& command, const Planned& planned,
                                 std::span<const SDL_Rect> pieces) {
    if (command.texture == 0 && planned.exact) {
        const Color c = Shaded(command.color, planned.shade);
        // An opaque fill can overwrite without reading what is there, the cheaper way for a
        // software rasteriser.
        SDL_SetRenderDrawBlendMode(renderer_,
                                   planned.opaque.w > 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
        SDL_RenderFillRects(renderer_, pieces.data(), static_cast<int>(pieces.size()));
        return;
    }
    if (planned.flat) {
        const Color c = Shaded(command.color, planned.shade);
        vertices_.clear();
        indices_.clear();
        planned.flat->Triangles(planned.dst, command.rotation, planned.flipX, planned.flipY,
                                {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}, vertices_,
                                indices_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
        return;
    }
    SDL_Texture* texture = planned.found.texture;
    const bool placeholder = texture == textures_.Placeholder();
    // The placeholder keeps its own colours whatever the command's tint, but still follows its
    // alpha and the dims.
    const Color tint = Shaded(placeholder ? Color{1, 1, 1, command.color.a} : command.color, planned.shade);
    // The modulation stays on the texture, which other commands may share, so it is set again for
    // each draw.
    SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(texture, Channel(tint.a));
    int flip = SDL_FLIP_NONE;
    if (planned.flipX) flip |= SDL_FLIP_HORIZONTAL;
    if (planned.flipY) flip |= SDL_FLIP_VERTICAL;
    if (planned.exact) {
        SetTextureFilter(renderer_, texture, SDL_ScaleModeNearest);
        for (const SDL_Rect& piece : pieces) {
            SDL_Rect inner;
            // Blending reads every pixel under the quad; where the sprite is opaque there is no need.
            if (!SDL_IntersectRect(&piece, &planned.opaque, &inner) ||
                static_cast<long>(inner.w) * inner.h < kWorthUnblended) {
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                CopyPiece(texture, planned, piece, flip);
                continue;
            }
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            CopyPiece(texture, planned, inner, flip);
            // Back to blending for the strips, and for the whole-quad copies further down, which
            // set no mode themselves.
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            // Up to four strips surround the opaque part without overlapping, as pixels blended
            // twice would come out wrong. For a piece of 100 by 100 with an inner part at 10, 20
            // of 80 by 70, they are 100 by 20 above, 100 by 10 below and 10 by 70 on either side.
            if (inner.y > piece.y)
                CopyPiece(texture, planned, {piece.x, piece.y, piece.w, inner.y - piece.y}, flip);
            if (inner.y + inner.h < piece.y + piece.h)
                CopyPiece(texture, planned,
                          {piece.x, inner.y + inner.h, piece.w, piece.y + piece.h - inner.y - inner.h}, flip);
            if (inner.x > piece.x)
                CopyPiece(texture, planned, {piece.x, inner.y, inner.x - piece.x, inner.h}, flip);
            if (inner.x + inner.w < piece.x + piece.w)
                CopyPiece(texture, planned,
                          {inner.x + inner.w, inner.y, piece.x + piece.w - inner.x - inner.w, inner.h}, flip);
        }
        return;
    }
    // SDL_RenderGeometry ignores a texture's colour and alpha modulation, so the mesh carries the
    // tint in its vertices.
    const SDL_Color vertexTint{Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a)};
    SetTextureFilter(renderer_, texture, placeholder ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    const std::vector<SDL_Rect>* cover = planned.found.cover;
    if (meshes_ && command.rotation != 0 && cover && !cover->empty()) {
        // Turned, only the cells with something in them are filled.
        vertices_.clear();
        indices_.clear();
        CoverMesh::Triangles(*cover, planned.found.w, planned.found.h, planned.dst, command.rotation,
                             planned.flipX, planned.flipY, vertexTint, vertices_, indices_);
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
        return;
    }
    // A null centre turns the quad about its middle, which matches the box that Turned computed
    // for it.
    SDL_RenderCopyExF(renderer_, texture, nullptr, &planned.dst, command.rotation, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

// Which pixels may differ from the layer: the pieces of the quads that look different from
// the frame before, or are new, and those of the frame before's quads that are gone, in a box
// rounded out to whole cells and grown over the frames since the layer was drawn. True when
// copying the layer and drawing that box afresh pays; remake_ says the layer is drawn anew.
bool SdlRenderDevice::SortStill(const DrawList& frame, int outW, int outH, std::uint64_t setting) {
    still_.BeginFrame();
    dirty_.Clear();
    const SDL_Rect all{0, 0, outW, outH};
    const std::uint64_t screen = Area(all);
    const bool held = still_.Holds(setting);
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < frame.commands.size(); ++i) {
        const DrawCommand& command = frame.commands[i];
        const Planned& planned = planned_[i];
        if (planned.quad == kNoQuad) continue;
        // Whatever can change a quad's pixels has to go into this signature. A new visual property
        // left out of it would keep showing the old picture from the layer.
        Signature look;
        look.Add(command.kind)
            .Add(command.texture)
            .Add(command.rotation)
            .Add(command.color)
            .Add(DissolveNoise::Level(command.dissolve))
            .Add(planned.shade);
        look.Add(planned.clip).Add(planned.exact).Add(planned.flipX).Add(planned.flipY).Add(planned.pixels);
        // Where a quad is copied 1:1 its whole pixels are all that it looks like.
        if (!planned.exact) look.Add(planned.dst);
        look.Add(planned.found.texture).Add(planned.found.w).Add(planned.found.h);
        if (command.kind == DrawCommand::Kind::Text) {
            look.Add(planned.label.label).Add(planned.label.pixels).Add(planned.label.dst);
            // The text itself is hashed, so new words count as a change even behind an unchanged
            // label pointer.
            look.Add(command.outline).Add(std::hash<std::string_view>{}(*command.text));
        }
        SDL_Rect box{0, 0, 0, 0};
        for (const SDL_Rect& piece : visible_.Pieces(planned.quad)) {
            box = Union(box, piece);
            // Adds up what drawing without the layer would fill, counting just the pieces in view.
            total += Area(piece);
        }
        // The box is compared along with the look, so a quad that is newly covered or uncovered is
        // redrawn even though its own look is the same.
        if (!still_.Steady(look.Value(), box)) dirty_.Add(box, all);
    }
    // Comes after the loop, since which earlier quads are gone is known only once all of this
    // frame's have been seen.
    still_.AddGone(dirty_, all);
    remake_ = !held;
    std::uint64_t inside = 0;
    for (std::size_t i = 0; i < frame.commands.size(); ++i) {
        if (planned_[i].quad == kNoQuad) continue;
        for (const SDL_Rect& piece : visible_.Pieces(planned_[i].quad))
            for (const SDL_Rect& box : dirty_.Boxes()) inside += Area(Within(piece, box));
    }
    // Copying the layer and drawing what changed into it have to cost less than drawing every
    // quad, over the last few frames; a layer that is not kept up to date is given up.
    if (!still_.Pays(screen + inside, total)) {
        still_.Forget();
        return false;
    }
    return true;
}

// Draws the frame, or only its part within `limit`, over the clear colour; returns the pixels filled.
std::uint64_t SdlRenderDevice::DrawFrame(const DrawList& frame, const Color& clear, const SDL_Rect& viewport,
                                         bool bars, const SDL_Rect* limit) {
    std::uint64_t filled = 0;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const SDL_Rect all = limit ? *limit : SDL_Rect{0, 0, outW, outH};
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The background may be skipped only for a full frame without bars or backdrop whose viewport
    // is hidden by opaque quads. Within a limit it is always painted, or translucent quads would
    // blend onto their own earlier picture.
    const bool back = limit || bars || backdrop_ != kNoQuad || !visible_.Covered(viewport);
    const auto paint = [&](const Color& c) {
        SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    };
    // A clear of the whole target costs a rasteriser next to nothing beside a fill.
    if (!limit && back) {
        // With bars the whole target turns black first, and the fill further down then gives the
        // viewport its colour.
        paint(bars ? Color{0, 0, 0, 1} : clear);
        SDL_RenderClear(renderer_);
    } else if (bars) {
        paint({0, 0, 0, 1});
        SDL_RenderFillRect(renderer_, &all);
    }
    if (back && (limit || bars)) {
        paint(clear);
        const SDL_Rect area = Within(viewport, all);
        SDL_RenderFillRect(renderer_, &area);
    }
    // No real clip has a negative size, so the first quad always sets its own; after that the clip
    // is changed only when it differs.
    SDL_Rect clipped{-1, -1, -1, -1};
    for (std::size_t i = 0; i < frame.commands.size(); ++i) {
        const Planned& planned = planned_[i];
        if (planned.quad == kNoQuad) continue;
        // Cut to the limit as well, which keeps quads that are drawn whole inside the box being
        // redrawn.
        const SDL_Rect clip = Within(planned.clip, all);
        if (clip.w <= 0) continue;
        if (!SDL_RectEquals(&clip, &clipped)) {
            SDL_RenderSetClipRect(renderer_, &clip);
            clipped = clip;
        }
        const auto pieces = visible_.Pieces(planned.quad);
        if (pieces.empty()) continue;
        // A stretched or turned quad is drawn whole, within the clip, wherever any of it shows.
        if (planned.whole) {
            DrawOne(frame.commands[i], planned, pieces);
            // Counts the filled box and not the pieces, because the whole quad is drawn even when
            // just a corner of it shows.
            filled += Area(Within(visible_.Fills(planned.quad), all));
            continue;
        }
        if (!limit) {
            DrawOne(frame.commands[i], planned, pieces);
            for (const SDL_Rect& piece : pieces) filled += Area(piece);
            continue;
        }
        // A quad cut into pieces is cut again to the box. DrawSprite copies exactly the rectangles
        // it is handed, so nothing outside is filled.
        limited_.clear();
        for (const SDL_Rect& piece : pieces) {
            const SDL_Rect in = Within(piece, *limit);
            if (in.w > 0) limited_.push_back(in);
        }
        if (limited_.empty()) continue;
        DrawOne(frame.commands[i], planned, limited_);
        for (const SDL_Rect& piece : limited_) filled += Area(piece);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    return filled;
}

void SdlRenderDevice::DrawOne(const DrawCommand& command, const Planned& planned,
                              std::span<const SDL_Rect> pieces) {
    if (command.kind == DrawCommand::Kind::Text)
        text_.Draw(command, planned.label, pieces, planned.shade);
    else
        DrawSprite(command, planned, pieces);
}

void SdlRenderDevice::CopyPiece(SDL_Texture* texture, const Planned& planned, const SDL_Rect& piece,
                                int flip) {
    // Finds the source part that belongs to a piece on screen. With the picture at x 100 and 40
    // wide, a piece at 105 of width 10 reads from 5, or from 25 when mirrored, because SDL flips
    // only within the piece copied.
    const SDL_Rect local{piece.x - planned.pixels.x, piece.y - planned.pixels.y, piece.w, piece.h};
    const SDL_Rect src =
        Offset(local, {0, 0, planned.pixels.w, planned.pixels.h}, planned.flipX, planned.flipY);
    SDL_RenderCopyEx(renderer_, texture, &src, &piece, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderDevice::PushClip(const DrawCommand& command, float scale) {
    PushClipRect(command, scale);
    ApplyClip();
}

void SdlRenderDevice::PushClipRect(const DrawCommand& command, float scale) {
    const SDL_Rect box =
        DeviceRect(command.x - std::fabs(command.w) / 2, command.y - std::fabs(command.h) / 2,
                   std::fabs(command.w), std::fabs(command.h), scale);
    Clip clip{};
    // A clip inside an empty one stays empty. An entry is pushed in either case, so that the
    // matching pop takes away this clip and not its parent.
    clip.empty = clips_.back().empty || !SDL_IntersectRect(&clips_.back().rect, &box, &clip.rect);
    clips_.push_back(clip);
}

void SdlRenderDevice::ApplyClip() {
    const Clip& clip = clips_.back();
    if (!clip.empty) SDL_RenderSetClipRect(renderer_, &clip.rect);
}

}  // namespace engine
