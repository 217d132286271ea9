#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/sdl/SdlHandles.h"
#include "backends/sdl/TextRenderer.h"
#include "backends/sdl/TextureCache.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class ImGuiOverlay;

// Draws frames with an SDL_Renderer: the window's, or a software renderer over a surface
// for headless screenshots. Draw lists are in window pixels; on a high-DPI window they are
// scaled to the output so sprites and text are rasterised at the real pixel size.
class SdlRenderDevice : public RenderDevice {
public:
    // Draws with `renderer` (not owned). `window` (may be null) is the window whose size
    // draw lists are given in; without one that is the renderer's output size.
    SdlRenderDevice(SDL_Renderer* renderer, SDL_Window* window);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    void Present(const DrawList& frame) override;
    bool Capture(const DrawList& frame, const std::filesystem::path& png) override;
    void RenderOffscreen(const DrawList& frame) override;
    Vec2 TextureSize(AssetId texture) override;
    void Preload(AssetId texture) override;
    std::string Name() const override;

    // Drawn over every presented frame (not over captures); not owned, null for none.
    void SetOverlay(ImGuiOverlay* overlay) { overlay_ = overlay; }

    // The frame drawn at window size into a new ARGB8888 surface; null (logged) on failure.
    SurfacePtr Render(const DrawList& frame);
    const TextRenderer& Text() const { return text_; }
    const TextureCache& Textures() const { return textures_; }

private:
    struct Clip {
        SDL_Rect rect;
        bool empty;
    };

    Vec2 LogicalSize() const;
    bool DrawToTarget(TexturePtr& target, const DrawList& frame);
    void Draw(const DrawList& frame, float scale);
    void DrawSprite(const DrawCommand& command, float scale);
    void PrepareTextures(const DrawList& frame, float scale);
    void PushClip(const DrawCommand& command, float scale);
    void PushClipRect(const DrawCommand& command, float scale);
    void ApplyClip();

    SDL_Renderer* renderer_;
    SDL_Window* window_;
    TextureCache textures_;
    TextRenderer text_;
    TexturePtr captureTarget_, offscreenTarget_;
    std::vector<Clip> clips_;
    std::vector<TextureCache::Want> wants_;
    std::uint64_t frame_ = 1;
    ImGuiOverlay* overlay_ = nullptr;
};

}  // namespace engine
