/*
 * Turns a draw list into SDL renderer calls, on the window or on an off-screen texture. Present,
 * Render and RenderOffscreen set a target and then go through Draw, which clears, walks the
 * commands once to get textures ready and a second time to draw them. Both walks use the clip
 * stack clips_, whose bottom entry is the viewport. frame_ numbers the draws, and the texture and
 * text caches are given it with each lookup and trim. Off-screen drawing leaves its target set, so
 * its callers must put the window back.
 */
#include "backends/sdl/SdlRenderDevice.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "backends/sdl/DissolveNoise.h"
#include "backends/sdl/ImGuiOverlay.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Clamped before scaling, so a colour out of range saturates instead of wrapping: 1.2 gives 255,
// and 0.5 gives 128.
Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// Rounds the edges rather than the size, so rectangles that share an edge meet with neither gap
// nor overlap. At scale 1.5, x 1 and w 1 give edges 2 and 3, and a neighbour at x 2 starts at 3.
SDL_Rect DeviceRect(float x, float y, float w, float h, float scale) {
    const int left = static_cast<int>(std::lround(x * scale));
    const int top = static_cast<int>(std::lround(y * scale));
    const int right = static_cast<int>(std::lround((x + w) * scale));
    const int bottom = static_cast<int>(std::lround((y + h) * scale));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Window* window)
    : renderer_(renderer), window_(window), textures_(renderer), text_(renderer) {
    clips_.reserve(16);
    wants_.reserve(256);
}

SdlRenderDevice::~SdlRenderDevice() = default;

Vec2 SdlRenderDevice::LogicalSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    else SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderDevice::Present(const DrawList& frame) {
    SDL_SetRenderTarget(renderer_, nullptr);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const Vec2 logical = LogicalSize();
    // Output pixels for each window pixel, from the widths alone: 828 across a 414 wide window
    // gives 2. A width of zero falls back to 1 instead of dividing by it.
    Draw(frame, logical.x > 0 ? static_cast<float>(outW) / logical.x : 1.0f);
    if (overlay_) overlay_->Draw();
    SDL_RenderPresent(renderer_);
}

// On success the target is still set when this returns, so that Render can read its pixels. The
// texture is kept between calls and made anew when the window's size changes.
bool SdlRenderDevice::DrawToTarget(TexturePtr& target, const DrawList& frame) {
    const Vec2 size = LogicalSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    int tw = 0, th = 0;
    if (target) SDL_QueryTexture(target.get(), nullptr, nullptr, &tw, &th);
    if (!target || tw != w || th != h)
        target.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!target || SDL_SetRenderTarget(renderer_, target.get()) != 0) return false;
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
    // Reads from the current render target, so this has to come before the window is put back.
    const bool read = surface && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                      surface->pixels, surface->pitch) == 0;
    if (!read) Log::Error("Cannot read the frame back: {}", SDL_GetError());
    SDL_SetRenderTarget(renderer_, nullptr);
    return read ? std::move(surface) : nullptr;
}

bool SdlRenderDevice::Capture(const DrawList& frame, const std::filesystem::path& png) {
    SurfacePtr surface = Render(frame);
    if (!surface) return false;
    if (IMG_SavePNG(surface.get(), png.c_str()) != 0) {
        Log::Error("Cannot write screenshot {}: {}", png.string(), IMG_GetError());
        return false;
    }
    return true;
}

void SdlRenderDevice::RenderOffscreen(const DrawList& frame) {
    if (!DrawToTarget(offscreenTarget_, frame)) Log::Error("Cannot draw a frame off screen: {}", SDL_GetError());
    SDL_SetRenderTarget(renderer_, nullptr);
}

Vec2 SdlRenderDevice::TextureSize(AssetId texture) { return texture == 0 ? Vec2{} : textures_.NaturalSize(texture); }

void SdlRenderDevice::Preload(AssetId texture) { textures_.Preload(texture); }

std::string SdlRenderDevice::Name() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

void SdlRenderDevice::Draw(const DrawList& frame, float scale) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Fills replace what is there, so a translucent clear colour does not mix with the black laid
    // down for the bars.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const Rect& v = frame.viewport;
    const SDL_Rect viewport = v.w > 0 && v.h > 0 ? DeviceRect(v.x, v.y, v.w, v.h, scale) : SDL_Rect{0, 0, outW, outH};
    const Color& c = frame.clear;
    // Bars only where the viewport leaves some: each full-window fill costs a software rasteriser dearly.
    const bool bars = viewport.x > 0 || viewport.y > 0 || viewport.x + viewport.w < outW || viewport.y + viewport.h < outH;
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    if (bars) SDL_RenderFillRect(renderer_, &viewport);
    else SDL_RenderClear(renderer_);

    clips_.clear();
    // The pops below stop at this entry, so clips_.back() stays valid even if a frame pops more
    // than it pushes.
    clips_.push_back({viewport, viewport.w <= 0 || viewport.h <= 0});
    PrepareTextures(frame, scale);
    // Drops clips the first walk pushed without a matching pop, which would otherwise cut the
    // drawing walk too.
    clips_.resize(1);
    ApplyClip();
    for (const DrawCommand& command : frame.commands) {
        switch (command.kind) {
            case DrawCommand::Kind::Sprite:
                if (!clips_.back().empty) DrawSprite(command, scale);
                break;
            case DrawCommand::Kind::Text:
                if (!clips_.back().empty) text_.Draw(command, scale, frame_);
                break;
            case DrawCommand::Kind::ClipPush:
                PushClip(command, scale);
                break;
            case DrawCommand::Kind::ClipPop:
                if (clips_.size() > 1) clips_.pop_back();
                ApplyClip();
                break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    textures_.Trim(frame_);
    text_.Trim(frame_);
    ++frame_;
}

// The sprites the frame will draw with a texture, found with the same clipping as drawing.
void SdlRenderDevice::PrepareTextures(const DrawList& frame, float scale) {
    wants_.clear();
    for (const DrawCommand& command : frame.commands) {
        if (command.kind == DrawCommand::Kind::ClipPush) {
            PushClipRect(command, scale);
        } else if (command.kind == DrawCommand::Kind::ClipPop) {
            if (clips_.size() > 1) clips_.pop_back();
        } else if (command.kind == DrawCommand::Kind::Sprite && !clips_.back().empty && command.texture != 0 &&
                   command.color.a > 0 && command.w != 0 && command.h != 0) {
            // Output pixels without sign, the same w and h that DrawSprite passes to Get, so both
            // arrive at the same raster size.
            wants_.push_back({command.texture, std::fabs(command.w) * scale, std::fabs(command.h) * scale});
        }
    }
    textures_.Prepare(wants_, frame_);
}

void SdlRenderDevice::DrawSprite(const DrawCommand& command, float scale) {
    if (command.color.a <= 0 || command.w == 0 || command.h == 0) return;
    const float w = std::fabs(command.w) * scale, h = std::fabs(command.h) * scale;
    // A command's x and y are the sprite's centre: x 100 and w 40 at scale 2 give a left edge of
    // 200 - 40 = 160.
    const SDL_FRect dst{command.x * scale - w / 2, command.y * scale - h / 2, w, h};
    // A plain rectangle is filled directly. Rotation and dissolve need a texture, so with either
    // one a sprite without an asset goes on to use the cache's white texture, tinted.
    if (command.texture == 0 && command.rotation == 0 && command.dissolve <= 0) {
        const Color& c = command.color;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    SDL_Texture* texture = textures_.Get(command.texture, w, h, DissolveNoise::Step(command.dissolve), frame_);
    if (!texture) return;
    const bool placeholder = texture == textures_.Placeholder();
    // The checkerboard keeps its own colours, as a dark tint would hide it; the sprite's alpha
    // still applies.
    const Color tint = placeholder ? Color{1, 1, 1, command.color.a} : command.color;
    // SDL keeps these on the texture until they are set again, and several sprites can share one
    // texture, so both are set before each copy.
    SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(texture, Channel(tint.a));
    int flip = SDL_FLIP_NONE;
    // A negative width mirrors as well, so flipX together with a negative width cancels out.
    if (command.flipX != (command.w < 0)) flip |= SDL_FLIP_HORIZONTAL;
    if (command.h < 0) flip |= SDL_FLIP_VERTICAL;
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, command.rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderDevice::PushClip(const DrawCommand& command, float scale) {
    PushClipRect(command, scale);
    ApplyClip();
}

// Changes the stack but not the renderer, which lets PrepareTextures follow the clips without
// drawing calls.
void SdlRenderDevice::PushClipRect(const DrawCommand& command, float scale) {
    const SDL_Rect box = DeviceRect(command.x - std::fabs(command.w) / 2, command.y - std::fabs(command.h) / 2,
                                    std::fabs(command.w), std::fabs(command.h), scale);
    Clip clip{};
    // A clip is cut to the one beneath it, so nesting can only shrink it. Emptiness is passed on
    // whatever the new box is, as the rectangle of an empty clip means nothing.
    clip.empty = clips_.back().empty || !SDL_IntersectRect(&clips_.back().rect, &box, &clip.rect);
    clips_.push_back(clip);
}

// For an empty clip the renderer keeps its former rectangle; that does no harm because Draw skips
// sprites and text until a clip that is not empty is back on top.
void SdlRenderDevice::ApplyClip() {
    const Clip& clip = clips_.back();
    if (!clip.empty) SDL_RenderSetClipRect(renderer_, &clip.rect);
}

}  // namespace engine
