#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/ObjectId.h"
#include "engine/render/DrawList.h"

namespace engine {

class Engine;
class Transform;
class Camera;
class Canvas;
class ClipArea;
class Drawable;
class DrawContext;

// Builds each frame's DrawList and hands it to the backend. The frame is the main camera's
// world (ascending WorldOrder, ties by first enabling) under every Canvas (ascending
// sortingOrder, ties in hierarchy order), each canvas in hierarchy order: depth first,
// parent before children, siblings in child order. The portrait 1242 x 2688 area is
// letterboxed into the window; canvas units are that reference size, origin at its centre, y up.
class RenderSystem {
public:
    // A raycast-target UI graphic drawn in the last frame.
    struct UiHit {
        ObjectId object;
        Rect rect;  // window pixels, top-left origin: the drawn quad's bounds, clipped by masks
    };
    static constexpr float kCanvasWidth = 1242;
    static constexpr float kCanvasHeight = 2688;

    explicit RenderSystem(Engine& engine);
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The running engine's render system; nullptr when no engine runs.
    static RenderSystem* Current();

    // Frame step: builds the frame, presents it and writes the captures asked for since the last one.
    void Render();
    // The next Render also writes its frame to `png`, then tells `written` (if any) whether it could.
    void RequestCapture(std::filesystem::path png, std::function<void(bool)> written = {});
    // The last frame built; its text pointers are valid until objects are next removed.
    const DrawList& frame() const { return frame_; }
    // Raycast-target UI graphics of the last frame, back to front.
    const std::vector<UiHit>& uiHits() const { return uiHits_; }

    // The letterboxed portrait area, window pixels, top-left origin.
    Rect viewport() const;
    // Window pixels per canvas unit.
    float canvasScale() const;
    // Canvas units (origin at the centre, y up) to window pixels (top-left origin) and back.
    Vec2 CanvasToWindow(Vec2 canvas) const;
    Vec2 WindowToCanvas(Vec2 windowTopLeft) const;

    // The first enabled camera marked main, in enabling order; nullptr if none.
    Camera* mainCamera() const;
    // Draws the world as `camera` sees it into a list of its own and renders it off screen.
    void RenderOffscreen(const Camera& camera);

    // Enrolment, called by the components themselves (Drawable, ClipArea, Camera, Canvas).
    void Register(Drawable& drawable, ObjectId object);
    void Unregister(const Drawable& drawable);
    void Register(ClipArea& clip, ObjectId object);
    void Unregister(const ClipArea& clip);
    void Register(Camera& camera);
    void Unregister(const Camera& camera);
    void Register(Canvas& canvas);
    void Unregister(const Canvas& canvas);

private:
    template <class T>
    struct Entry {
        ObjectId object;
        T* item;
    };
    // What the frame's walk needs to know of one object, by object index.
    struct ObjectSlot {
        std::int32_t firstDrawable = -1;
        std::int32_t canvas = -1;
        bool clips = false;
        Vec2 clipSize;
    };
    struct Item {
        Drawable* drawable;
        Affine self, parent;
        std::int32_t clip;
        int order;
        std::uint64_t tie;
    };
    struct FoundCanvas {
        Canvas* canvas;
        Transform* transform;
        std::size_t found;
    };

    // Starts a list: cleared, viewport and background set.
    void Begin(DrawList& list, const Camera* camera);
    void RefreshObjectTable();
    const ObjectSlot* SlotOf(ObjectId id) const;
    // Walks the world from its roots: world drawables into items_ (with a camera), canvases into canvases_.
    void CollectWorld(DrawContext& context, bool withDrawables, bool findCanvases);
    void WalkWorld(Transform& t, const Affine& parent, std::int32_t clip, DrawContext& context,
                   bool withDrawables, bool findCanvases);
    void WalkCanvas(Transform& t, const Affine& parent, bool root, std::int32_t clip, DrawContext& context);
    // Queues the object's drawables and returns the clip its children draw under.
    std::int32_t Visit(const ObjectSlot* slot, const Affine& self, const Affine& parent, std::int32_t clip,
                       DrawContext& context);
    void Emit(DrawContext& context);
    void DrawWorld(const Camera* camera, DrawList& list, bool findCanvases);
    void DrawCanvases(DrawList& list);

    Engine& engine_;
    DrawList frame_;
    DrawList offscreen_;
    std::vector<UiHit> uiHits_;
    std::vector<std::pair<std::filesystem::path, std::function<void(bool)>>> captures_;

    std::vector<Entry<Drawable>> drawables_;
    std::vector<Entry<ClipArea>> clips_;
    std::vector<Entry<Camera>> cameras_;
    std::vector<Entry<Canvas>> canvases_;
    std::uint64_t enableCounter_ = 0;

    // Per-frame scratch, kept so that building a frame does not allocate.
    std::vector<ObjectSlot> objectTable_;
    std::vector<std::int32_t> nextDrawable_;
    std::vector<Item> items_;
    std::vector<Rect> clipRects_;
    std::vector<FoundCanvas> found_;
};

}  // namespace engine
