#pragma once
#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/ObjectId.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"

namespace engine {

class RenderDevice;

// One space being drawn (world units seen by a camera, or canvas units) mapped to window
// pixels, and the list its commands go to. Drawables use it from Draw.
class DrawContext {
public:
    // `origin` (in the space) lands on the viewport centre; y up becomes y down.
    // `hits` is given for the UI only: raycast targets are listed there.
    DrawContext(DrawList& out, RenderDevice& device, Rect viewport, Vec2 origin, float pixelsPerUnit, bool ui,
                std::vector<RenderSystem::UiHit>* hits);

    // True under a Canvas (canvas units), false in the world.
    bool ui() const { return ui_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    RenderDevice& device() const { return device_; }
    Vec2 ToWindow(Vec2 p) const;
    // A length along the local y axis of `m` in window pixels (font sizes, outlines).
    float Pixels(const Affine& m, float length) const;

    // A sprite command for a quad of `size` local units centred on m's origin: position, size,
    // clockwise rotation and mirroring filled in; the caller sets texture, colour and the rest.
    DrawCommand Quad(const Affine& m, Vec2 size) const;
    // Window rect of an axis-aligned box of `size` centred on m's origin; rotation ignored.
    Rect Box(const Affine& m, Vec2 size) const;
    // Appends a command; a sprite wholly outside the current clip is left out.
    void Add(const DrawCommand& command);
    // Lists `object` as a pointer target with the bounds of `quad`, clipped; nothing outside the UI.
    void AddHit(ObjectId object, const DrawCommand& quad);

    // What follows is clipped to `clip` (window pixels), or not at all for nullptr.
    void SetClip(const Rect* clip);
    // The current clip leaves nothing visible.
    bool clippedAway() const { return hasClip_ && (clip_.w <= 0 || clip_.h <= 0); }
    // Where two window rects overlap; zero width or height when they do not.
    static Rect Intersect(Rect a, Rect b);

private:
    DrawList& out_;
    RenderDevice& device_;
    Rect viewport_;
    Vec2 centre_, origin_;
    float pixelsPerUnit_;
    bool ui_;
    std::vector<RenderSystem::UiHit>* hits_;
    bool hasClip_ = false;
    Rect clip_;
};

}  // namespace engine
