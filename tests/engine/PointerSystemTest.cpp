/*
 * Feeds pointer input to a headless engine and checks which object hears which event, and in what
 * order. PointerScene holds the world, a camera and a canvas, and turns canvas or world points
 * into window pixels. A test puts PointerRecorder components on images and boxes, runs a frame so
 * that there is something to hit, then queues input and runs another frame, in which it is
 * delivered. The recorders of a test append to one log that the test owns, so a single comparison
 * checks targets and order together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/PointerEventData.h"
#include "engine/input/PointerSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {
using Kind = PointerInput::Kind;
using PointerLog = std::vector<std::string>;

// Writes "object.Event" for every pointer event it wants into a log shared by the test.
class PointerRecorder : public ComponentOf<PointerRecorder> {
public:
    // The log is borrowed, not owned: each test declares it before the scene, so it outlives the
    // recorders that write to it.
    PointerRecorder(unsigned wanted, PointerLog* journal) : mask(wanted), log(journal) {}
    unsigned mask;
    PointerLog* log;
    std::vector<PointerEventData> drags;

    // Answers from the field each time, so a test can change what a live recorder wants, as the
    // bubbling test does with its panel.
    unsigned PointerEvents() const override { return mask; }
    void OnPointerDown(const PointerEventData&) override { Note("Down"); }
    void OnPointerUp(const PointerEventData&) override { Note("Up"); }
    void OnPointerClick(const PointerEventData&) override { Note("Click"); }
    void OnPointerEnter(const PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("Exit"); }
    void OnBeginDrag(const PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(const PointerEventData& d) override {
        Note("Drag");
        // The event is copied so that its delta, positions and dragging flag can be checked once
        // the frame is over.
        drags.push_back(d);
    }
    void OnEndDrag(const PointerEventData&) override { Note("EndDrag"); }

private:
    void Note(const char* event) { log->push_back(gameObject().name() + "." + event); }
};

constexpr unsigned kPress = kPointerDown | kPointerUp | kPointerClick;

// A main camera over the world origin and a canvas, with helpers that give window pixels
// (top-left origin, as the platform reports them) of world and canvas points.
class PointerScene {
public:
    PointerScene() {
        GameObject& cam = w.world().CreateObject("camera");
        cam.transform().localPosition = {0, 0, -10};
        camera = &cam.AddComponent<Camera>();
        canvas = &w.world().CreateObject("canvas");
        canvas->AddComponent<Canvas>();
    }

    // Without a parent the image hangs from the canvas itself; with one, the position is relative
    // to that parent, so {0, 0} puts a child on its parent's middle.
    GameObject& UiImage(const std::string& name, Vec2 at, Vec2 size, Transform* parent = nullptr) {
        GameObject& go = w.world().CreateObject(name, parent ? parent : &canvas->transform());
        go.transform().localPosition = {at.x, at.y, 0};
        go.AddComponent<Image>().size = size;
        return go;
    }
    // The collider is 2 units wide and high around its position: a box at x 0.5 covers -0.5 to
    // 1.5. Where two boxes overlap, the sorting order of the sprite tells which one is in front.
    GameObject& WorldBox(const std::string& name, Vec2 at, int sortingOrder = 0) {
        GameObject& go = w.world().CreateObject(name);
        go.transform().localPosition = {at.x, at.y, 0};
        go.AddComponent<SpriteRenderer>().sortingOrder = sortingOrder;
        go.AddComponent<BoxCollider2D>().size = {2, 2};
        return go;
    }
    Vec2 AtCanvas(Vec2 canvasPoint) const { return w.engine->render().CanvasToWindow(canvasPoint); }
    Vec2 AtWorld(Vec2 worldPoint) const {
        const Vec3 s = camera->WorldToScreenPoint({worldPoint.x, worldPoint.y, 0});
        // Screen points count y from the bottom and window points from the top, so y is flipped:
        // in a window 1000 high, a screen y of 300 becomes 700.
        return {s.x, w.backend->WindowSize().y - s.y};
    }
    void Queue(Kind kind, Vec2 windowTopLeft) { w.backend->QueuePointer({kind, windowTopLeft}); }
    // Press and release fall in the same frame and at the same point, so an object that wants
    // clicks gets Down, Up and Click from one call.
    void Tap(Vec2 windowTopLeft) {
        Queue(Kind::Down, windowTopLeft);
        Queue(Kind::Up, windowTopLeft);
        w.Frames(1);
    }

    HeadlessWorld w;
    Camera* camera = nullptr;
    GameObject* canvas = nullptr;
};
}  // namespace

TEST(PointerSystem, PressHitsTopmostUiThenWorldColliders) {
    PointerLog log;
    PointerScene s;
    GameObject& box = s.WorldBox("box", {0, 0});
    box.AddComponent<PointerRecorder>(kPointerDown, &log);
    GameObject& below = s.UiImage("below", {0, 0}, {300, 300});
    below.AddComponent<PointerRecorder>(kPointerDown, &log);
    GameObject& above = s.UiImage("above", {100, 0}, {300, 300});
    above.AddComponent<PointerRecorder>(kPointerDown, &log);
    s.w.Frames(1);  // the UI hit list comes from a rendered frame
    ASSERT_NEAR(s.AtWorld({0, 0}).x, s.AtCanvas({0, 0}).x, 0.5f)
        << "the scene assumes world and canvas share a centre";

    // Where both images overlap the later-drawn one wins; a deactivated one is skipped at
    // once, even before the next frame is drawn without it.
    const Vec2 centre = s.AtCanvas({60, 0});
    // The lower image covers x from -150 to 150 and the upper one from -50 to 250, so x 60 lies in
    // both. The same point is tapped three times while one layer after another is taken away.
    s.Tap(centre);
    above.SetActive(false);
    s.Tap(centre);
    below.SetActive(false);
    s.Tap(centre);
    EXPECT_EQ(log, (PointerLog{"above.Down", "below.Down", "box.Down"}));
    // The pointer still stands where the last tap left it, with both images inactive, so the
    // raycast finds the box as well.
    EXPECT_EQ(s.w.engine->input().RaycastAt(s.w.engine->input().position()), &box);
}

TEST(PointerSystem, ReleaseGoesToThePressedObjectAndClicksOnlyOverIt) {
    struct Case {
        Vec2 releaseAt;  // canvas units; the button covers -100..100
        PointerLog expected;
    };
    // The first release is inside the button, the second at x 400 is over neither image, and the
    // third is in the middle of the other one, which covers y from 500 to 700.
    for (const Case& c : {Case{{50, 40}, {"button.Down", "button.Up", "button.Click"}},
                          Case{{400, 0}, {"button.Down", "button.Up"}},
                          // Released over another object that wants clicks: still no click for either.
                          Case{{0, 600}, {"button.Down", "button.Up"}}}) {
        PointerLog log;
        PointerScene s;
        s.UiImage("button", {0, 0}, {200, 200}).AddComponent<PointerRecorder>(kPress, &log);
        s.UiImage("other", {0, 600}, {200, 200})
            .AddComponent<PointerRecorder>(kPointerClick | kPointerUp, &log);
        s.w.Frames(1);
        s.Queue(Kind::Down, s.AtCanvas({0, 0}));
        s.w.Frames(1);
        EXPECT_TRUE(s.w.engine->input().isDown());
        // The press was delivered in an earlier frame, so the release has to find the pressed
        // object from remembered state and not from what lies under the pointer now.
        s.Queue(Kind::Move, s.AtCanvas(c.releaseAt));
        s.Queue(Kind::Up, s.AtCanvas(c.releaseAt));
        s.w.Frames(1);
        EXPECT_FALSE(s.w.engine->input().isDown());
        EXPECT_EQ(log, c.expected) << "released at " << c.releaseAt.x << "," << c.releaseAt.y;
    }
}

TEST(PointerSystem, EachEventKindBubblesToTheNearestAncestorWantingIt) {
    PointerLog log;
    PointerScene s;
    GameObject& panel = s.UiImage("panel", {0, 0}, {800, 800});
    panel.AddComponent<PointerRecorder>(kPointerClick | kPointerUp, &log);
    GameObject& row = s.UiImage("row", {0, 0}, {600, 200}, &panel.transform());
    row.AddComponent<PointerRecorder>(kPointerDown, &log);
    s.UiImage("label", {0, 0}, {400, 100}, &row.transform());  // the topmost hit, wants nothing
    s.w.Frames(1);
    s.Tap(s.AtCanvas({0, 0}));
    // The label is hit but wants nothing, so each kind climbs on its own: Down stops at the row,
    // while Up and Click pass the row, whose mask lacks them, and reach the panel.
    EXPECT_EQ(log, (PointerLog{"row.Down", "panel.Up", "panel.Click"}));

    // A disabled component does not take the event: it goes further up.
    log.clear();
    row.GetComponent<PointerRecorder>()->SetEnabled(false);
    // The panel did not want Down before. With the full press mask it can take the Down that the
    // disabled row now lets through.
    panel.GetComponent<PointerRecorder>()->mask = kPress;
    s.Tap(s.AtCanvas({0, 0}));
    EXPECT_EQ(log, (PointerLog{"panel.Down", "panel.Up", "panel.Click"}));
}

TEST(PointerSystem, DisabledColliderIsNeverHit) {
    PointerLog log;
    PointerScene s;
    s.WorldBox("low", {0, 0}, 0).AddComponent<PointerRecorder>(kPointerDown, &log);
    GameObject& high = s.WorldBox("high", {0.5f, 0}, 5);
    high.AddComponent<PointerRecorder>(kPointerDown, &log);
    s.w.Frames(1);
    // The low box covers x from -1 to 1 and the high one from -0.5 to 1.5, so 0.2 is in both and
    // the first tap goes to the one with sorting order 5.
    const Vec2 overlap = s.AtWorld({0.2f, 0});
    s.Tap(overlap);
    high.GetComponent<BoxCollider2D>()->SetEnabled(false);
    s.Tap(overlap);
    s.w.world().Find("low")->GetComponent<BoxCollider2D>()->SetEnabled(false);
    s.Tap(overlap);
    // Three taps but two entries: the last tap found both colliders disabled.
    EXPECT_EQ(log, (PointerLog{"high.Down", "low.Down"}));
}

TEST(PointerSystem, DragFollowsEveryMoveAndBeginsPastTenPixels) {
    struct Case {
        unsigned mask;
        PointerLog expected;
    };
    const unsigned swipe = kPress | kPointerBeginDrag | kPointerDrag | kPointerEndDrag;
    // Moves of 4 px: 4, 8 (still a press), 12 (a drag from here on), 16, then release there.
    for (const Case& c : {Case{swipe,
                               {"drink.Down", "drink.Drag", "drink.Drag", "drink.BeginDrag", "drink.Drag",
                                "drink.Drag", "drink.Up", "drink.EndDrag"}},
                          // Nothing here handles drags: a slipping finger still clicks.
                          Case{kPress, {"drink.Down", "drink.Up", "drink.Click"}}}) {
        PointerLog log;
        PointerScene s;
        auto& recorder = s.WorldBox("drink", {0, 0}).AddComponent<PointerRecorder>(c.mask, &log);
        s.w.Frames(1);
        const Vec2 start = s.AtWorld({0, 0});
        // All in one frame: several inputs are delivered in order.
        s.Queue(Kind::Down, start);
        // A smaller window y is higher up, so the finger moves upwards, 4 px at a time.
        for (int i = 1; i <= 4; ++i) s.Queue(Kind::Move, {start.x, start.y - 4.0f * static_cast<float>(i)});
        s.Queue(Kind::Up, {start.x, start.y - 16});
        s.w.Frames(1);
        // Drag is sent from the first move on, even before BeginDrag, which comes with the third
        // move at 12 px. Once a drag has begun the release gives Up and EndDrag but no Click.
        EXPECT_EQ(log, c.expected);
        // The recorder with the press mask never hears Drag, so it has no positions to check.
        if (c.mask != swipe) continue;
        ASSERT_EQ(recorder.drags.size(), 4u);
        const float height = s.w.backend->WindowSize().y;
        for (std::size_t i = 0; i < recorder.drags.size(); ++i) {
            const PointerEventData& d = recorder.drags[i];
            // Window y grows downwards; event positions are bottom-left based, so up is +y.
            EXPECT_NEAR(d.delta.y, 4, 1e-3) << i;
            // The finger is 4 px further up after each move: the first event stands 4 above the
            // press and the last one 16 above it.
            EXPECT_NEAR(d.position.y, height - start.y + 4.0f * static_cast<float>(i + 1), 1e-3) << i;
            EXPECT_NEAR(d.pressPosition.y, height - start.y, 1e-3) << i;
            EXPECT_EQ(d.pressed, recorder.gameObject().id()) << i;
            // The first two events, at 4 and 8 px, are still a press; those at 12 and 16 px belong
            // to the drag.
            EXPECT_EQ(d.dragging, i >= 2) << i;
        }
    }
}

TEST(PointerSystem, HoverSendsExitToTheOldAndEnterToTheNewWithoutAPress) {
    PointerLog log;
    PointerScene s;
    const unsigned hover = kPointerEnter | kPointerExit;
    GameObject& left = s.UiImage("left", {-200, 0}, {300, 300});
    left.AddComponent<PointerRecorder>(hover, &log);
    s.UiImage("icon", {0, 0}, {100, 100}, &left.transform());  // inside left: no change of target
    s.UiImage("right", {200, 0}, {300, 300}).AddComponent<PointerRecorder>(hover, &log);
    s.w.Frames(1);
    // The first four points lie in the left image, which covers x from -350 to -50, and the second
    // of them is on its icon. The fifth is over the right image and the last is above both, which
    // gives the closing Exit.
    for (Vec2 at :
         {Vec2{-300, 0}, Vec2{-200, 0}, Vec2{-250, 50}, Vec2{-320, 100}, Vec2{250, 0}, Vec2{250, 900}}) {
        s.Queue(Kind::Move, s.AtCanvas(at));
        s.w.Frames(1);
    }
    EXPECT_EQ(log, (PointerLog{"left.Enter", "left.Exit", "right.Enter", "right.Exit"}));
}

TEST(PointerSystem, BlockedPressesReachNothingButAnEarlierPressIsReleased) {
    PointerLog log;
    PointerScene s;
    s.UiImage("button", {0, 0}, {200, 200}).AddComponent<PointerRecorder>(kPress, &log);
    s.w.Frames(1);
    PointerSystem& input = s.w.engine->input();
    const Vec2 at = s.AtCanvas({0, 0});
    input.SetBlocked(true);
    // Both the press and its release happen while input is blocked, so there is no earlier press
    // for the Up to belong to.
    s.Tap(at);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(input.RaycastAt(input.position()), nullptr);

    input.SetBlocked(false);
    // The bot's path: injected inputs arrive in the next frame like the platform's.
    input.Inject({Kind::Down, at});
    EXPECT_TRUE(log.empty());
    s.w.Frames(1);
    // The block comes between press and release. The pressed object must still hear Up, or it
    // would stay pressed, but it gets no Click although the pointer never left it.
    input.SetBlocked(true);
    input.Inject({Kind::Up, at});
    s.w.Frames(1);
    EXPECT_EQ(log, (PointerLog{"button.Down", "button.Up"}));
}

TEST(PointerSystem, HandlerRemovingItsObjectEndsDeliveryToIt) {
    // Destroys its own object in the middle of the delivery of Down.
    class Remover : public ComponentOf<Remover> {
    public:
        unsigned PointerEvents() const override { return kPointerDown; }
        void OnPointerDown(const PointerEventData&) override { gameObject().world().Destroy(gameObject()); }
    };
    PointerLog log;
    PointerScene s;
    GameObject& box = s.WorldBox("box", {0, 0});
    // The remover stands ahead of the recorder on the same object, so an empty log shows that
    // neither the rest of this Down nor the Up and Click after it reached the recorder.
    box.AddComponent<Remover>();
    box.AddComponent<PointerRecorder>(kPress, &log);
    s.w.Frames(1);
    s.Tap(s.AtWorld({0, 0}));
    // The second tap finds no box at all, which shows that the object has left the hit test too.
    s.Tap(s.AtWorld({0, 0}));
    EXPECT_TRUE(log.empty());
}
