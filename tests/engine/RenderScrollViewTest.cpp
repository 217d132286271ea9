/*
 * Drives ScrollView by calling its drag handlers directly and stepping frames. Each test builds a
 * List, feeds it pointer deltas through DragFor, then reads the content's local position, the
 * view's velocity or the frame's uiHits. DragFor leaves the drag open, so tests of a release call
 * OnEndDrag themselves. Content y runs from 400 at the top to 400 + 2000 - 800 = 1600 at the
 * bottom, unless a test changes contentHeight.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/PointerEventData.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScrollView.h"
#include "engine/time/Time.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// A 600 x 800 list whose content starts at its top edge; 414 x 896 makes a canvas unit 1/3 pixel.
struct List {
    explicit List(HeadlessWorld& w, bool vertical = true, bool horizontal = false) {
        w.backend->SetWindowSize({414, 896});
        GameObject& canvas = w.world().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& viewGo = w.world().CreateObject("List", &canvas.transform());
        viewGo.AddComponent<Image>().size = {600, 800};
        view = &viewGo.AddComponent<ScrollView>();
        view->viewportSize = {600, 800};
        view->vertical = vertical;
        view->horizontal = horizontal;
        view->contentHeight = 2000;
        view->contentWidth = 3000;
        GameObject& contentGo = w.world().CreateObject("Content", &viewGo.transform());
        // Positions are relative to the parent's centre, so y 400 is the top edge of the 800-high
        // view. The row starts at 400 - 1100 = -700 with its top at -650, below the view's bottom
        // edge at -400.
        contentGo.transform().localPosition = {0, 400, 0};
        view->content = Ref<Transform>(contentGo.transform());
        GameObject& itemGo = w.world().CreateObject("Row 9", &contentGo.transform());
        itemGo.transform().localPosition = {0, -1100, 0};
        item = &itemGo.AddComponent<Image>();
        item->size = {500, 100};
        w.Frames(1);
    }
    Vec3 at() const { return view->content->localPosition; }
    // Both point at components the world owns, so the world must outlive the List.
    ScrollView* view;
    Image* item;
};

PointerEventData Moved(Vec2 delta) {
    PointerEventData data;
    data.delta = delta;
    data.dragging = true;
    return data;
}

// Drags by `delta` window pixels each frame for `frames` frames, without releasing.
void DragFor(HeadlessWorld& w, ScrollView& view, Vec2 delta, int frames) {
    view.OnBeginDrag(Moved({}));
    // One OnDrag comes before each frame, so the delta is also the pointer's speed per frame.
    for (int i = 0; i < frames; ++i) {
        view.OnDrag(Moved(delta));
        w.Frames(1);
    }
}

// uiHits describes the last frame, so a move shows up here only after another frame.
bool Listed(const RenderSystem& render, ObjectId id) {
    return std::any_of(render.uiHits().begin(), render.uiHits().end(),
                       [id](const RenderSystem::UiHit& h) { return h.object == id; });
}

}  // namespace

TEST(ScrollView, DragMovesContentByThePointerDeltaInCanvasUnits) {
    struct Case {
        bool vertical, horizontal;
        Vec2 delta;  // window pixels per frame, y up
        Vec3 after;  // content's local position after five frames
    };
    // 10 pixels are 30 canvas units, so five frames move 150. The 4-pixel deltas lie on an axis
    // that is switched off and must leave that coordinate alone.
    const Case cases[] = {
        {true, false, {4, 10}, {0, 550, 0}},
        {false, true, {-10, 4}, {-150, 400, 0}},
        {true, true, {-10, 10}, {-150, 550, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vertical " << c.vertical << " horizontal " << c.horizontal);
        HeadlessWorld w;
        List list(w, c.vertical, c.horizontal);
        DragFor(w, *list.view, c.delta, 5);
        EXPECT_NEAR(list.at().x, c.after.x, 1e-3f);
        EXPECT_NEAR(list.at().y, c.after.y, 1e-3f);
        EXPECT_TRUE(list.view->dragging());
    }
}

TEST(ScrollView, ClipsItsContentAndThePointerTargetsInIt) {
    HeadlessWorld w;
    List list(w);
    RenderSystem& render = w.engine->render();
    EXPECT_FALSE(Listed(render, list.item->objectId())) << "row 9 starts below the view";
    // Content goes from 400 to 1300, which puts the row between 150 and 250, inside the view's
    // -400 to 400.
    DragFor(w, *list.view, {0, 100}, 3);  // 900 canvas units up: the row is in view
    list.view->OnEndDrag(Moved({}));
    w.Frames(1);
    ASSERT_TRUE(Listed(render, list.item->objectId()));
    // Window y grows downward, so no target may start above 448 - 400 / 3 = 314.67.
    const Vec2 viewTop = render.CanvasToWindow({0, 400});
    for (const auto& hit : render.uiHits()) EXPECT_GE(hit.rect.y, viewTop.y - 1e-3f);
}

TEST(ScrollView, ReleaseKeepsTheSpeedAndSlowsDownInUnscaledTime) {
    HeadlessWorld w;
    List list(w);
    // With the usual end at 1600 the fling would run out of list before it slowed down.
    list.view->contentHeight = 100000;
    DragFor(w, *list.view, {0, 10}, 20);
    list.view->OnEndDrag(Moved({}));
    const float released = list.view->velocity().y;
    EXPECT_GT(released, 1500) << "30 canvas units a frame is 1800 a second";
    EXPECT_LT(released, 1800);

    Time::SetTimeScale(0);  // a paused game still scrolls its lists
    // The huge lastStep lets frame 0 pass; after that each step must be shorter than the one
    // before.
    float last = list.at().y, lastStep = 1e9f;
    for (int i = 0; i < 60; ++i) {
        w.Frames(1);
        const float step = list.at().y - last;
        ASSERT_GT(step, 0) << "frame " << i;
        ASSERT_LT(step, lastStep) << "frame " << i;
        last = list.at().y;
        lastStep = step;
    }
    EXPECT_NEAR(list.view->velocity().y / released, 0.135f, 0.002f) << "one second of deceleration";

    w.Seconds(10);
    // Decay by a factor of 0.135 a second would still leave a tiny speed here, so an exact zero
    // needs a cutoff.
    EXPECT_EQ(list.view->velocity().y, 0);
    const float rest = list.at().y;
    w.Frames(10);
    EXPECT_EQ(list.at().y, rest);
}

TEST(ScrollView, PastAnEndItStretchesThenSpringsBack) {
    struct Case {
        const char* name;
        Vec2 delta;
        int frames;
        float end;  // content y at that end
    };
    const Case cases[] = {
        {"above the top", {0, -20}, 10, 400},     // pulled down 600 canvas units
        {"below the bottom", {0, 30}, 20, 1600},  // 1800 up, 600 past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessWorld w;
        List list(w);
        DragFor(w, *list.view, c.delta, c.frames);
        // Content that followed the pointer fully would be at -200 or 2200, making this 600 in
        // both cases.
        const float over = std::abs(list.at().y - c.end);
        EXPECT_GT(over, 50) << "the content follows past the end";
        EXPECT_LT(over, 600) << "but less than the pointer does";
        list.view->OnEndDrag(Moved({}));
        w.Seconds(0.1);
        EXPECT_LT(std::abs(list.at().y - c.end), over) << "on its way back";
        w.Seconds(1);
        // Exact equality means the spring has to land on the end, not just approach it.
        EXPECT_EQ(list.at().y, c.end);
        EXPECT_EQ(list.view->velocity().y, 0);
    }
}

TEST(ScrollView, AFlingThatRunsPastTheEndComesBackToIt) {
    HeadlessWorld w;
    List list(w);
    // Release happens at 1360, 240 short of the end, at up to 1440 units a second. Slowing to
    // 0.135 of that each second would still carry it about 700 further.
    DragFor(w, *list.view, {0, 8}, 40);  // 960 canvas units up, fast
    list.view->OnEndDrag(Moved({}));
    float highest = list.at().y;
    for (int i = 0; i < 120; ++i) {
        w.Frames(1);
        highest = std::max(highest, list.at().y);
    }
    EXPECT_GT(highest, 1600) << "the fling overshoots the end";
    EXPECT_EQ(list.at().y, 1600);
}

TEST(ScrollView, ACopiedListScrollsItsOwnContent) {
    HeadlessWorld w;
    List list(w);
    GameObject& copy = w.world().Instantiate(list.view->gameObject(), list.view->transform().parent());
    ScrollView* copied = copy.GetComponent<ScrollView>();
    ASSERT_NE(copied, nullptr);
    // The copy's reference must lead to its own child; otherwise dragging the copy would scroll
    // the original.
    ASSERT_NE(copied->content.get(), list.view->content.get());
    EXPECT_EQ(copied->content->parent(), &copy.transform());
    w.Frames(1);
    DragFor(w, *copied, {0, 10}, 5);
    EXPECT_NEAR(copied->content->localPosition.y, 550, 1e-3f);
    EXPECT_EQ(list.at().y, 400) << "the original list stays where it was";
}
