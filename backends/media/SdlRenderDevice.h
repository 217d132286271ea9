#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "backends/media/FlatArt.h"
#include "backends/media/SdlHandles.h"
#include "backends/media/StaticLayer.h"
#include "backends/media/TextRenderer.h"
#include "backends/media/TextureCache.h"
#include "backends/media/VisiblePieces.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class WindowOverlay;

// Draws frames with an SDL_Renderer: the window's, or a software renderer over a surface
// for headless screenshots. Draw lists are in window pixels; on a high-DPI window they are
// scaled to the output so sprites and text are rasterised at the real pixel size.
class SdlRenderDevice : public RenderDevice {
public:
    // Draws with `renderer` (not owned). `window` (may be null) is the window whose size
    // draw lists are given in; without one that is the renderer's output size. Sprites it
    // cannot load are reported to `missing` (not owned), or to a set of its own.
    SdlRenderDevice(SDL_Renderer* renderer, SDL_Window* window, MissingAssets* missing = nullptr);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    void Present(const DrawList& frame) override;
    bool Capture(const DrawList& frame, const std::filesystem::path& png) override;
    void RenderOffscreen(const DrawList& frame) override;
    Vec2 TextureSize(AssetId texture) override;
    void Preload(AssetId texture) override;
    std::string Name() const override;

    // Before the first frame: SVG rasters are kept in `folder` between starts (empty: not kept).
    void SetRasterCache(std::filesystem::path folder) { textures_.SetDiskCache(std::move(folder)); }
    // Drawn over every presented frame (not over captures); not owned, null for none.
    void SetOverlay(WindowOverlay* overlay) { overlay_ = overlay; }

    // The frame drawn at window size into a new ARGB8888 surface; null (logged) on failure.
    SurfacePtr Render(const DrawList& frame);
    const TextRenderer& Text() const { return text_; }
    const TextureCache& Textures() const { return textures_; }
    // Pixels the last frame drawn filled with sprites and text (the clear left out), and all
    // frames' together: what a software rasteriser pays for.
    std::uint64_t LastFramePixels() const { return lastFilled_; }
    std::uint64_t FilledPixels() const { return totalFilled_; }

private:
    struct Clip {
        SDL_Rect rect;
        bool empty;
    };
    static constexpr std::size_t kNoQuad = static_cast<std::size_t>(-1);
    // Where one command of the frame lands, decided before any is drawn.
    struct Planned {
        std::size_t quad = kNoQuad;  // in visible_; none: nothing to draw
        bool exact = false;          // copied 1:1 onto `pixels`
        bool whole = false;          // stretched or turned: drawn whole, not in pieces
        bool flipX = false, flipY = false;
        SDL_FRect dst{};
        SDL_Rect pixels{};
        SDL_Rect opaque{};  // device pixels that replace what is under them
        float dims = 0;     // a full-screen black veil of this opacity, drawn as shade
        float shade = 1;    // colour factor of the dims drawn after it
        SDL_Rect clip{};    // what it is drawn within
        TextureCache::Found found;
        FlatArt* flat = nullptr;  // drawn as its shapes, with no raster
        TextRenderer::Placement label;
    };

    Vec2 LogicalSize() const;
    bool DrawToTarget(TexturePtr& target, const DrawList& frame);
    void Draw(const DrawList& frame, float scale);
    void Plan(const DrawList& frame, float scale);
    void PlanSprite(const DrawCommand& command, float scale, Planned& planned);
    // The flat art `command` is drawn as, turned on a renderer with triangles; null for a raster.
    FlatArt* DrawnFlat(const DrawCommand& command);
    // True for a plain, unturned quad over the whole viewport.
    bool CoversViewport(const DrawCommand& command, float scale) const;
    // True for an opaque one, which is drawn as the clear.
    bool IsBackdrop(const DrawCommand& command, float scale) const;
    // True for a translucent black one, which is drawn as shade.
    bool Dims(const DrawCommand& command, float scale, Planned& planned) const;
    void DrawSprite(const DrawCommand& command, const Planned& planned, std::span<const SDL_Rect> pieces);
    // Copies one piece of an exact sprite; where it is opaque, without blending.
    void CopyPiece(SDL_Texture* texture, const Planned& planned, const SDL_Rect& piece, int flip);
    void PrepareTextures(const DrawList& frame, float scale);
    // Finds the box that changed since the layer was drawn; true when copying the layer pays.
    bool SortStill(const DrawList& frame, int outW, int outH, std::uint64_t setting);
    std::uint64_t DrawFrame(const DrawList& frame, const Color& clear, const SDL_Rect& viewport, bool bars,
                            const SDL_Rect* limit);
    void DrawOne(const DrawCommand& command, const Planned& planned, std::span<const SDL_Rect> pieces);
    void PushClip(const DrawCommand& command, float scale);
    void PushClipRect(const DrawCommand& command, float scale);
    void ApplyClip();

    SDL_Renderer* renderer_;
    SDL_Window* window_;
    MissingAssets ownMissing_;
    TextureCache textures_;
    TextRenderer text_;
    TexturePtr captureTarget_, offscreenTarget_;
    std::vector<Clip> clips_;
    std::vector<TextureCache::Want> wants_;
    std::vector<Planned> planned_;
    VisiblePieces visible_;
    StaticLayer still_;
    DirtyBoxes dirty_;  // what changed since the frame before, drawn into the layer
    std::vector<SDL_Rect> limited_;
    bool remake_ = false;      // the layer is drawn anew this frame
    bool presenting_ = false;  // drawing a frame the window shows, not a capture
    bool meshes_ = false;      // turned sprites are drawn as the triangles of their cover
    FlatArtShelf flatArt_;     // or, made of flat shapes, as the shapes' own
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::uint64_t frame_ = 1;
    WindowOverlay* overlay_ = nullptr;
    float clearShade_ = 1;
    std::size_t backdrop_ = kNoQuad;  // the command drawn as the clear, if any
    std::uint64_t lastFilled_ = 0, totalFilled_ = 0;
};

}  // namespace engine
