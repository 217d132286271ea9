/*
 * Builds small scenes, runs frames and checks the recorded draw commands and the uiHits list. The
 * Add helpers store a numeric tag in a graphic's colour, and DrawnTags and Find read it back, so
 * draw order can be compared as a list of integers. World units, canvas units and window pixels
 * all meet here: y points up in the world, on the canvas and in Camera screen points, but down in
 * draw commands and hit rectangles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Mask.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// Graphics are told apart in the frame by the red channel of their colour.
Color Tag(int n) {
    // Green is 0.5, which a float holds exactly, so == can separate tagged graphics from other
    // commands. Tags up to 100 keep red within 0 to 1.
    return {static_cast<float>(n) / 100.0f, 0.5f, 0.5f, 1};
}

// Adding 0.5 before truncating rounds to the nearest tag; a product of 6.9999 for tag 7 would
// otherwise read as 6.
int TagOf(const DrawCommand& c) {
    return static_cast<int>(c.color.r * 100.0f + 0.5f);
}

// The tags of the frame's sprite and text commands, in draw order.
std::vector<int> DrawnTags(const RenderSystem& render) {
    std::vector<int> tags;
    for (const DrawCommand& c : render.frame().commands)
        if ((c.kind == DrawCommand::Kind::Sprite || c.kind == DrawCommand::Kind::Text) && c.color.g == 0.5f)
            tags.push_back(TagOf(c));
    return tags;
}

// Returns the first match or null. The pointer leads into the current frame's commands, so look it
// up again after each frame.
const DrawCommand* Find(const RenderSystem& render, int tag) {
    for (const DrawCommand& c : render.frame().commands)
        if (c.kind != DrawCommand::Kind::ClipPush && c.kind != DrawCommand::Kind::ClipPop &&
            c.color.g == 0.5f && TagOf(c) == tag)
            return &c;
    return nullptr;
}

// The size is half the visible height, so 5 shows 10 world units from bottom to top.
Camera& AddCamera(HeadlessWorld& w, Vec3 position = {0, 0, -10}, float size = 5) {
    GameObject& go = w.world().CreateObject("Main Camera");
    go.transform().localPosition = position;
    Camera& camera = go.AddComponent<Camera>();
    camera.orthographicSize = size;
    return camera;
}

SpriteRenderer& AddSprite(HeadlessWorld& w, int tag, int sortingOrder = 0, Transform* parent = nullptr) {
    GameObject& go = w.world().CreateObject("sprite" + std::to_string(tag), parent);
    SpriteRenderer& s = go.AddComponent<SpriteRenderer>();
    s.color = Tag(tag);
    s.sortingOrder = sortingOrder;
    return s;
}

Image& AddImage(HeadlessWorld& w, Transform& parent, int tag, Vec2 at = {}, Vec2 size = {100, 100}) {
    GameObject& go = w.world().CreateObject("image" + std::to_string(tag), &parent);
    go.transform().localPosition = {at.x, at.y, 0};
    Image& image = go.AddComponent<Image>();
    image.color = Tag(tag);
    image.size = size;
    return image;
}

Canvas& AddCanvas(HeadlessWorld& w, int sortingOrder = 0) {
    GameObject& go = w.world().CreateObject("Canvas");
    // Ignored: a canvas always sits on the viewport centre.
    go.transform().localPosition = {321, -123, 0};
    Canvas& canvas = go.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

// Takes rectangles by their top-left corner. Clip commands store a centre instead, so they are
// converted before being passed here.
void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
    EXPECT_NEAR(actual.h, expected.h, tolerance);
}

// Keeps order and duplicates: an object with two raycast targets is listed twice.
std::vector<ObjectId> HitObjects(const RenderSystem& render) {
    std::vector<ObjectId> ids;
    for (const auto& hit : render.uiHits()) ids.push_back(hit.object);
    return ids;
}

}  // namespace

TEST(RenderSystem, ViewportLetterboxesThePortraitAreaAndMapsCanvasUnits) {
    struct Case {
        Vec2 window;
        Rect viewport;
    };
    // The area keeps the ratio 1242:2688. At 1000 x 800 the height limits it: the width is 800 *
    // 1242 / 2688 = 369.64, leaving 315.18 on each side. At 400 x 1000 the width limits it: the
    // height is 400 * 2688 / 1242 = 865.70, leaving 67.15 above and below.
    const Case cases[] = {
        {{414, 896}, {0, 0, 414, 896}},                   // exact fit
        {{1000, 800}, {315.17857f, 0, 369.64286f, 800}},  // wide: bars left and right
        {{400, 1000}, {0, 67.14976f, 400, 865.70048f}},   // tall: bars above and below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
        HeadlessWorld w;
        w.backend->SetWindowSize(c.window);
        Camera& camera = AddCamera(w);
        camera.backgroundColor = Color::Rgb(0x336699);
        w.Frames(1);
        RenderSystem& render = w.engine->render();
        ExpectRect(render.viewport(), c.viewport);
        ExpectRect(render.frame().viewport, c.viewport);
        // The viewport is 2688 canvas units high at any window size, so 896 pixels give a scale of
        // 1/3.
        EXPECT_NEAR(render.canvasScale(), c.viewport.h / 2688, 1e-5f);

        // The canvas origin is the viewport centre, so the corners lie at half of 1242 and 2688.
        // Positive canvas y maps to the smaller window y.
        const Vec2 topLeft = render.CanvasToWindow({-621, 1344});
        EXPECT_NEAR(topLeft.x, c.viewport.x, 0.01f);
        EXPECT_NEAR(topLeft.y, c.viewport.y, 0.01f);
        const Vec2 bottomRight = render.CanvasToWindow({621, -1344});
        EXPECT_NEAR(bottomRight.x, c.viewport.x + c.viewport.w, 0.01f);
        EXPECT_NEAR(bottomRight.y, c.viewport.y + c.viewport.h, 0.01f);
        const Vec2 back = render.WindowToCanvas(render.CanvasToWindow({-200, 750}));
        EXPECT_NEAR(back.x, -200, 0.01f);
        EXPECT_NEAR(back.y, 750, 0.01f);

        EXPECT_EQ(render.frame().clear, camera.backgroundColor) << "the camera colour fills the viewport";
    }
}

TEST(Camera, ScreenAndWorldPointsMatchTheViewportAndRoundTrip) {
    HeadlessWorld w;
    w.backend->SetWindowSize({414, 896});
    Camera& camera = AddCamera(w, {0, 0, -10}, 5);
    w.Frames(1);
    ASSERT_EQ(Camera::main(), &camera);

    struct Known {
        Vec3 screen;  // window pixels, origin bottom-left
        Vec3 world;
    };
    const float halfWidth = 5.0f * 1242 / 2688;
    // screen.z is the distance in front of the camera, so world z is -10 + screen.z. Vertically,
    // 896 pixels cover 10 units, which puts the edges 5 units from the centre.
    const Known known[] = {
        {{207, 448, 0}, {0, 0, -10}},         // viewport centre
        {{207, 896, 0}, {0, 5, -10}},         // top edge
        {{207, 0, 10}, {0, -5, 0}},           // bottom edge, 10 in front
        {{0, 448, 0}, {-halfWidth, 0, -10}},  // left edge
    };
    for (const Known& k : known) {
        const Vec3 world = camera.ScreenToWorldPoint(k.screen);
        EXPECT_NEAR(world.x, k.world.x, 1e-4f);
        EXPECT_NEAR(world.y, k.world.y, 1e-4f);
        EXPECT_NEAR(world.z, k.world.z, 1e-4f);
    }

    // A wide window and a moved, zoomed camera: conversions still invert each other.
    w.backend->SetWindowSize({1000, 800});
    // No frame runs after these changes, so the conversions must use the current window, position
    // and zoom, not values kept from the last frame.
    camera.transform().localPosition = {3, -2, -10};
    camera.orthographicSize = 7;
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{4.5f, 1, 2}, Vec3{-1, -8, -3}}) {
        const Vec3 screen = camera.WorldToScreenPoint(p);
        EXPECT_NEAR(screen.z, p.z + 10, 1e-4f);
        const Vec3 back = camera.ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
        EXPECT_NEAR(back.z, p.z, 1e-3f);
    }
    // This pixel is where the left bar ends, at mid-height: half the view width is 3.23, so x is 3
    // - 3.23 = -0.23.
    const Vec3 leftEdge = camera.ScreenToWorldPoint({315.17857f, 400, 0});
    EXPECT_NEAR(leftEdge.x, 3 - 7.0f * 1242 / 2688, 1e-3f);
    EXPECT_NEAR(leftEdge.y, -2, 1e-3f);
}

TEST(SpriteRenderer, QuadFollowsWorldPositionRotationScaleAndMirroring) {
    HeadlessWorld w;
    w.backend->SetWindowSize({414, 896});
    Camera& camera = AddCamera(w, {1, 0, -10}, 5);
    GameObject& holder = w.world().CreateObject("holder");
    // The rotations add up to 30 degrees. The sprite's offset of 2 turns with the holder's 20
    // degrees, which puts it at about (1.88, 1.68) in the world.
    holder.transform().localPosition = {0, 1, 0};
    holder.transform().localRotation = 20;
    SpriteRenderer& s = AddSprite(w, 7, 0, &holder.transform());
    s.size = {1, 0.5f};
    s.transform().localPosition = {2, 0, 0};
    s.transform().localRotation = 10;
    s.transform().localScale = {2, 3, 1};
    w.Frames(1);

    // 896 pixels over 10 units make 89.6 per unit, so the quad is 179.2 wide and 0.5 * 3 * 89.6 =
    // 134.4 high.
    const float ppu = 896.0f / 10;
    const Vec3 screen = camera.WorldToScreenPoint(s.transform().position());
    const DrawCommand* c = Find(w.engine->render(), 7);
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->x, screen.x, 1e-3f);
    EXPECT_NEAR(c->y, 896 - screen.y, 1e-3f) << "window commands have y down";
    EXPECT_NEAR(c->w, 1 * 2 * ppu, 1e-3f);
    EXPECT_NEAR(c->h, 0.5f * 3 * ppu, 1e-3f);
    EXPECT_NEAR(c->rotation, -30, 1e-3f) << "30 degrees counter-clockwise in the world";
    EXPECT_FALSE(c->flipX);

    struct Mirror {
        float scaleX;
        bool flipX;
        bool drawnFlipped;
    };
    // A negative x scale and flipX cancel out, so the quad is mirrored when exactly one of them
    // applies. Only the flag shows it: the width stays positive and the angle does not change.
    for (const Mirror m : {Mirror{-2, false, true}, Mirror{-2, true, false}, Mirror{2, true, true}}) {
        s.transform().localScale = {m.scaleX, 3, 1};
        s.flipX = m.flipX;
        w.Frames(1);
        c = Find(w.engine->render(), 7);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->flipX, m.drawnFlipped) << "scale " << m.scaleX << " flipX " << m.flipX;
        EXPECT_NEAR(c->rotation, -30, 1e-3f);
        EXPECT_NEAR(c->w, 2 * ppu, 1e-3f);
    }
}

TEST(RenderSystem, WorldDrawsBySortingOrderThenUiByCanvasThenHierarchy) {
    HeadlessWorld w;
    AddCamera(w);
    Canvas& front = AddCanvas(w, 5);
    Canvas& back = AddCanvas(w, -1);
    // Created before the world sprites, drawn after them all the same.
    Image& panel = AddImage(w, front.transform(), 20);
    Image& inner = AddImage(w, panel.transform(), 21);
    Image& sibling = AddImage(w, front.transform(), 22);
    TextLabel& caption = sibling.gameObject().AddComponent<TextLabel>();
    caption.text = "caption";
    caption.color = Tag(23);
    caption.raycastTarget = true;
    Image& decoration = AddImage(w, back.transform(), 10);
    decoration.raycastTarget = false;
    AddSprite(w, 3, 2);
    AddSprite(w, 1, 0);
    AddSprite(w, 2, 0);
    GameObject& child = w.world().CreateObject("child world sprite");
    // Its parent has the highest order of the sprites and it has the lowest, so it draws first
    // only if sorting ignores the hierarchy.
    child.transform().SetParent(&w.world().Find("sprite3")->transform());
    SpriteRenderer& below = child.AddComponent<SpriteRenderer>();
    below.color = Tag(4);
    below.sortingOrder = -5;
    w.Frames(1);

    RenderSystem& render = w.engine->render();
    // World sprites come first: order -5 (tag 4), the tie at 0 in creation order (1, 2), then
    // order 2 (3). The canvas at -1 follows (10), then the one at 5, where panel precedes its
    // child and the sibling's image precedes the label on the same object.
    EXPECT_EQ(DrawnTags(render), (std::vector<int>{4, 1, 2, 3, 10, 20, 21, 22, 23}));
    EXPECT_EQ(HitObjects(render), (std::vector<ObjectId>{panel.objectId(), inner.objectId(),
                                                         sibling.objectId(), sibling.objectId()}))
        << "raycast targets back to front; the decoration is not one";

    // Order follows the hierarchy as it changes; inactive and disabled graphics drop out.
    inner.transform().SetParent(&front.transform());
    caption.SetEnabled(false);
    panel.gameObject().SetActive(false);
    w.world().Destroy(*w.world().Find("sprite1"));
    w.Frames(1);
    // inner has left panel, so it survives panel's deactivation, and as the newest child of front
    // it now draws after the sibling. Tag 20 went with panel, 23 with the caption and 1 with its
    // destroyed object.
    EXPECT_EQ(DrawnTags(render), (std::vector<int>{4, 2, 3, 10, 22, 21}));
    EXPECT_EQ(HitObjects(render), (std::vector<ObjectId>{sibling.objectId(), inner.objectId()}));

    caption.SetEnabled(true);
    front.SetEnabled(false);
    w.Frames(1);
    EXPECT_EQ(DrawnTags(render), (std::vector<int>{4, 2, 3, 10})) << "a disabled canvas hides its tree";
    EXPECT_TRUE(render.uiHits().empty());
}

TEST(Mask, ClipsDescendantsAndTheirPointerTargets) {
    HeadlessWorld w;
    w.backend->SetWindowSize({414, 896});
    AddCamera(w);
    Canvas& canvas = AddCanvas(w);
    Image& frame = AddImage(w, canvas.transform(), 1, {300, 0}, {900, 900});
    Mask& mask = frame.gameObject().AddComponent<Mask>();
    mask.size = {300, 600};
    frame.transform().localScale = {2, 1, 1};  // the mask box is 600 x 600 canvas units
    // The parent's scale doubles x, so this image spans -700 to 1300 and is cut to the mask's 0 to
    // 600. The next one is centred at 300 + 2 * 400 = 1100 and spans 1000 to 1200, wholly outside.
    Image& wide = AddImage(w, frame.transform(), 2, {0, 0}, {1000, 100});
    AddImage(w, frame.transform(), 3, {400, 0}, {100, 100});
    // Lies outside the mask box, so it would vanish if the clip were still open.
    Image& after = AddImage(w, canvas.transform(), 4, {-300, 0}, {30, 30});
    w.Frames(1);

    RenderSystem& render = w.engine->render();
    const float s = render.canvasScale();
    const Vec2 centre = render.CanvasToWindow({300, 0});
    // At a scale of 1/3 this is a 200 x 200 pixel box with its corner at (207, 348).
    const Rect clip{centre.x - 300 * s, centre.y - 300 * s, 600 * s, 600 * s};

    ASSERT_EQ(HitObjects(render),
              (std::vector<ObjectId>{frame.objectId(), wide.objectId(), after.objectId()}))
        << "the masking image itself is not clipped; the fully clipped one is not listed";
    // The masking image spans canvas x -600..1200: the viewport cuts it, its own mask does not.
    const float left = render.CanvasToWindow({-600, 0}).x;
    // The viewport ends at canvas x 621, so 1221 of the image's 1800 units remain, or 407 pixels.
    const Rect v = render.viewport();
    ExpectRect(render.uiHits()[0].rect, {left, centre.y - 450 * s, v.x + v.w - left, 900 * s});
    ExpectRect(render.uiHits()[1].rect, {clip.x, centre.y - 50 * s, clip.w, 100 * s});

    // The clip wraps exactly the masked children, and the fully clipped one is not drawn.
    std::vector<std::string> kinds;
    for (const DrawCommand& c : render.frame().commands) {
        if (c.kind == DrawCommand::Kind::ClipPush) {
            kinds.push_back("push");
        } else if (c.kind == DrawCommand::Kind::ClipPop) {
            kinds.push_back("pop");
        } else if (c.color.g == 0.5f) {
            kinds.push_back(std::to_string(TagOf(c)));
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"1", "push", "2", "pop", "4"}));
    const auto push =
        std::find_if(render.frame().commands.begin(), render.frame().commands.end(),
                     [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::ClipPush; });
    ASSERT_NE(push, render.frame().commands.end());
    // A clip command's x and y are its centre, so the corner is half a size back.
    ExpectRect({push->x - push->w / 2, push->y - push->h / 2, push->w, push->h}, clip);
}

TEST(Mask, ClipsWorldDescendantsToo) {
    HeadlessWorld w;
    w.backend->SetWindowSize({414, 896});
    Camera& camera = AddCamera(w);
    GameObject& window = w.world().CreateObject("window");
    window.transform().localPosition = {1, 1, 0};
    window.AddComponent<Mask>().size = {2, 1};
    AddSprite(w, 1, 0, &window.transform());
    // Order 1 draws this sprite after the masked one, where a clip left open would reach it.
    AddSprite(w, 2, 1);
    w.Frames(1);

    const auto& commands = w.engine->render().frame().commands;
    const auto sprite = std::find_if(commands.begin(), commands.end(), [](const DrawCommand& c) {
        return c.kind == DrawCommand::Kind::Sprite && c.color.g == 0.5f && TagOf(c) == 1;
    });
    ASSERT_NE(sprite, commands.end());
    const DrawCommand& push = *(sprite - 1);
    ASSERT_EQ(push.kind, DrawCommand::Kind::ClipPush);
    const Vec3 centre = camera.WorldToScreenPoint({1, 1, 0});
    // At 89.6 pixels per unit the clip is 179.2 x 89.6 pixels, centred at (296.6, 358.4) in the
    // window.
    const float ppu = camera.pixelsPerUnit();
    EXPECT_NEAR(push.x, centre.x, 1e-3f);
    EXPECT_NEAR(push.y, 896 - centre.y, 1e-3f);
    EXPECT_NEAR(push.w, 2 * ppu, 1e-3f);
    EXPECT_NEAR(push.h, 1 * ppu, 1e-3f);
    EXPECT_EQ((sprite + 1)->kind, DrawCommand::Kind::ClipPop)
        << "the unmasked sprite after it is not clipped";
}

TEST(Image, OutsideACanvasIsNotDrawnAndSaysSoOnce) {
    LogCapture log;
    HeadlessWorld w;
    AddCamera(w);
    GameObject& loose = w.world().CreateObject("loose");
    loose.AddComponent<Image>().color = Tag(9);
    // Three frames give a repeated warning the chance to show up in the count.
    w.Frames(3);
    EXPECT_EQ(Find(w.engine->render(), 9), nullptr);
    EXPECT_TRUE(w.engine->render().uiHits().empty());
    int warnings = 0;
    for (const auto& line : log.Lines())
        if (line.text.find("'loose' is not under a Canvas") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST(RenderSystem, NoCameraDrawsOnlyTheUi) {
    HeadlessWorld w;
    Canvas& canvas = AddCanvas(w);
    AddImage(w, canvas.transform(), 5);
    AddSprite(w, 6);
    w.Frames(1);
    // Sprite 6 needs a main camera to be placed in the window; the canvas needs only the viewport.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(DrawnTags(w.engine->render()), (std::vector<int>{5}));

    Camera& side = AddCamera(w);
    side.isMain = false;
    w.Frames(1);
    EXPECT_EQ(Camera::main(), nullptr) << "a camera not marked main does not show the world";
    Camera& main = AddCamera(w);
    w.Frames(1);
    EXPECT_EQ(Camera::main(), &main);
    EXPECT_EQ(DrawnTags(w.engine->render()), (std::vector<int>{6, 5}));
    // No frame runs before the check, so main() must drop an inactive camera at once.
    main.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(RenderSystem, CaptureWritesTheNextFrameOnceAndCameraRenderGoesOffscreen) {
    HeadlessWorld w;
    Camera& camera = AddCamera(w);
    AddSprite(w, 1).size = {4, 4};
    const std::filesystem::path png = w.saveDir() / "shot.png";
    std::filesystem::create_directories(w.saveDir());
    w.engine->render().RequestCapture(png);
    w.Frames(1);
    ASSERT_TRUE(std::filesystem::exists(png));
    char signature[4] = {};
    // A PNG file starts with the byte 0x89 and then the letters PNG, hence the comparison from
    // index 1. The temporary stream closes at the end of this statement, before the file is
    // removed.
    std::ifstream(png, std::ios::binary).read(signature, 4);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    // With the first file gone, a file after the next frame could only come from a second capture.
    std::filesystem::remove(png);
    w.Frames(1);
    EXPECT_FALSE(std::filesystem::exists(png)) << "one request, one capture";
    EXPECT_EQ(w.backend->Renderer().Captures(), 1u);

    const std::size_t shown = w.engine->render().frame().commands.size();
    camera.Render();
    EXPECT_EQ(w.backend->Renderer().OffscreenFrames(), 1u);
    EXPECT_EQ(w.engine->render().frame().commands.size(), shown) << "the shown frame is untouched";
}
