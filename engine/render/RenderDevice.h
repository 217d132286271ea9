#pragma once
#include <filesystem>
#include <string>

#include "engine/math/Vector.h"
#include "engine/platform/Assets.h"
#include "engine/render/DrawList.h"

namespace engine {

// What a backend draws with. A missing or unreadable texture is logged once with its
// path and drawn as a visible placeholder.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    // Draws the frame and shows it (vsync as configured).
    virtual void Present(const DrawList& frame) = 0;
    // Draws the frame into a PNG file; false (logged) when it cannot be written.
    virtual bool Capture(const DrawList& frame, const std::filesystem::path& png) = 0;
    // Draws the frame once more off screen (a second camera render); nothing is shown.
    virtual void RenderOffscreen(const DrawList& frame) = 0;
    // Natural size of a texture in its own units (SVG viewBox, PNG pixels); {0,0} if unknown.
    virtual Vec2 TextureSize(AssetId texture) = 0;
    // Decodes ahead of use; safe to call from a worker thread.
    virtual void Preload(AssetId texture) = 0;
    virtual std::string Name() const = 0;
};

}  // namespace engine
