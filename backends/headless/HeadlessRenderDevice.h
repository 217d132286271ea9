#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "backends/media/MissingAssets.h"
#include "backends/media/SdlHandles.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class SdlRenderDevice;

// Frames are only counted, so a headless frame costs next to nothing. Screenshots are real:
// Capture draws with the SDL software renderer (no video subsystem needed).
class HeadlessRenderDevice : public RenderDevice {
public:
    explicit HeadlessRenderDevice(Vec2 windowSize = {414, 896});
    ~HeadlessRenderDevice() override;
    HeadlessRenderDevice(const HeadlessRenderDevice&) = delete;
    HeadlessRenderDevice& operator=(const HeadlessRenderDevice&) = delete;

    void Present(const DrawList&) override { ++presented_; }
    bool Capture(const DrawList& frame, const std::filesystem::path& png) override;
    void RenderOffscreen(const DrawList&) override { ++offscreen_; }
    // From the file's header (SVG width/height or viewBox, PNG size); cached, thread-safe.
    Vec2 TextureSize(AssetId texture) override;
    void Preload(AssetId texture) override { TextureSize(texture); }
    std::string Name() const override { return "headless"; }

    // Screenshots are taken at this size (the backend's window size).
    void SetWindowSize(Vec2 size) { size_ = size; }
    // The frame in pixels, as Capture would write it; null (logged) on failure.
    SurfacePtr Render(const DrawList& frame);
    std::uint64_t PresentedFrames() const { return presented_; }
    std::uint64_t OffscreenFrames() const { return offscreen_; }
    std::uint64_t Captures() const { return captures_; }

private:
    SdlRenderDevice* Rasteriser();

    Vec2 size_;
    std::uint64_t presented_ = 0, offscreen_ = 0, captures_ = 0;
    std::mutex sizesMutex_;
    std::unordered_map<AssetId, Vec2> sizes_;
    MissingAssets missing_;  // shared with the rasteriser, which a resize makes anew
    SurfacePtr surface_;
    RendererPtr renderer_;
    std::unique_ptr<SdlRenderDevice> rasteriser_;
    bool ttfStarted_ = false;
};

}  // namespace engine
