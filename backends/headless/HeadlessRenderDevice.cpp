/*
 * Answers size queries from image files and builds a software rasteriser only when pixels are
 * wanted. Render and Capture both go through Rasteriser(), which keeps one surface, renderer and
 * drawing device while the size in whole pixels stays the same. TextureSize needs none of these
 * and guards its cache with a mutex.
 */
#include "backends/headless/HeadlessRenderDevice.h"

#include <SDL_ttf.h>

#include <string>

#include "backends/media/ImageFile.h"
#include "backends/media/SdlRenderDevice.h"
#include "engine/platform/Log.h"

namespace engine {

HeadlessRenderDevice::HeadlessRenderDevice(Vec2 windowSize) : size_(windowSize) {}

HeadlessRenderDevice::~HeadlessRenderDevice() {
    // The rasteriser uses the renderer, so it goes first, and both go before TTF_Quit; left to the
    // members' own destruction they would outlive it.
    rasteriser_.reset();
    renderer_.reset();
    if (ttfStarted_) TTF_Quit();
}

Vec2 HeadlessRenderDevice::TextureSize(AssetId texture) {
    if (texture == 0) return {};
    {
        std::lock_guard lock(sizesMutex_);
        auto it = sizes_.find(texture);
        if (it != sizes_.end()) return it->second;
    }
    // The file is read with the mutex free, so a slow read does not block other lookups. Two
    // threads may read the same file; emplace below keeps the first result.
    const std::filesystem::path path = Assets::FullPath(texture);
    std::string bytes;
    Vec2 size;
    if (ImageFile::ReadBytes(path, bytes)) size = ImageFile::NaturalSize(bytes, ImageFile::IsSvg(path));
    if (size.x <= 0 || size.y <= 0) {
        missing_.Report(texture, "sprite", bytes.empty() ? SDL_GetError() : "its size cannot be read");
        // A failure is cached as a zero size, so later calls do not read the file again.
        size = {};
    }
    std::lock_guard lock(sizesMutex_);
    return sizes_.emplace(texture, size).first->second;
}

SdlRenderDevice* HeadlessRenderDevice::Rasteriser() {
    const int w = static_cast<int>(size_.x), h = static_cast<int>(size_.y);
    if (rasteriser_ && surface_->w == w && surface_->h == h) return rasteriser_.get();
    rasteriser_.reset();
    renderer_.reset();
    if (!ttfStarted_) {
        if (TTF_Init() != 0)
            Log::Error("Cannot start SDL_ttf: {}", TTF_GetError());
        else
            ttfStarted_ = true;
    }
    surface_ = MakeArgbSurface(w, h);
    if (surface_) renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!renderer_) {
        Log::Error("Cannot create the software renderer for screenshots: {}", SDL_GetError());
        return nullptr;
    }
    rasteriser_ = std::make_unique<SdlRenderDevice>(renderer_.get(), nullptr, &missing_);
    return rasteriser_.get();
}

SurfacePtr HeadlessRenderDevice::Render(const DrawList& frame) {
    SdlRenderDevice* device = Rasteriser();
    return device ? device->Render(frame) : nullptr;
}

bool HeadlessRenderDevice::Capture(const DrawList& frame, const std::filesystem::path& png) {
    SdlRenderDevice* device = Rasteriser();
    if (!device) return false;
    ++captures_;
    return device->Capture(frame, png);
}

}  // namespace engine
