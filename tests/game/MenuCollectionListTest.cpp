// The menu's collection list: a tap on an item clears its marker, a drag that starts on an
// item scrolls the list and leaves the marker in place.
#include <gtest/gtest.h>

#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/ScrollView.h"
#include "engine/time/Time.h"
#include "game/ui/AchievementID.h"
#include "support/HeadlessWorld.h"
#include "tests/game/FixtureParts.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using Kind = engine::PointerInput::Kind;

// A 600 by 800 list on a canvas, holding content 2000 high with one item and its marker. The
// content can therefore scroll by 1200, far more than the drags here ask for.
class CollectionList {
public:
    // With `named` false the list's object has another name, so items find no list.
    explicit CollectionList(bool named = true) {
        engine::World& world = w.world();
        GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        GameObject& viewObject = world.CreateObject(named ? "Scroll View" : "List", &canvas.transform());
        viewObject.AddComponent<engine::Image>().size = {600, 800};
        list = &viewObject.AddComponent<engine::ScrollView>();
        list->viewportSize = {600, 800};
        list->contentHeight = 2000;
        // Without inertia the content moves by the drag alone and does not glide on after the
        // release.
        list->inertia = false;
        content = &world.CreateObject("Content", &viewObject.transform()).transform();
        list->content = *content;
        GameObject& itemObject = world.CreateObject("Item", content);
        itemObject.AddComponent<engine::Image>().size = {200, 200};
        item = &itemObject.AddComponent<AchievementID>();
        item->objID = CoreEnum::ObjectID::P010203;
        auto& markerImage =
            world.CreateObject("Marker", &itemObject.transform()).AddComponent<engine::Image>();
        markerImage.size = {40, 40};
        // The marker sits on the item's centre, where the tests press, so it must let the pointer
        // through to the item.
        markerImage.raycastTarget = false;
        marker = &markerImage.gameObject();
        w.Frames(1);
    }
    // The time scale is static and outlives this world; left at 0 by the paused test, it would
    // hold up the tests that follow.
    ~CollectionList() { engine::Time::SetTimeScale(1); }

    // The item's place in window pixels, top-left origin.
    Vec2 ItemPoint() const {
        const Vec3 p = item->transform().position();
        return fixture_parts::CanvasToWindow(w.backend->WindowSize(), {p.x, p.y});
    }
    // Only queues the event; it takes effect once frames run.
    void Queue(Kind kind, Vec2 p) { w.backend->QueuePointer({kind, p}); }
    Vec3 ItemScale() const { return item->transform().localScale; }

    testing_support::HeadlessWorld w;
    engine::ScrollView* list = nullptr;
    engine::Transform* content = nullptr;
    AchievementID* item = nullptr;
    GameObject* marker = nullptr;
};

TEST(MenuCollectionListTest, ATapGrowsTheItemThenClearsItsMarkerEvenWhilePaused) {
    CollectionList f;
    engine::Time::SetTimeScale(0);  // the press animation runs on unscaled time
    const Vec2 at = f.ItemPoint();
    f.Queue(Kind::Down, at);
    // Seven frames, about 0.12 s at 60 Hz, are enough for the item to reach its full pressed size.
    f.w.Frames(7);
    EXPECT_EQ(f.ItemScale(), (Vec3{1.2f, 1.2f, 1}));
    // The press alone must not clear the marker, since it may still turn into a drag; the release
    // decides.
    EXPECT_TRUE(f.marker->activeSelf());

    f.Queue(Kind::Up, at);
    f.w.Frames(7);
    EXPECT_EQ(f.ItemScale(), Vec3::One());
    EXPECT_FALSE(f.marker->activeSelf());
    EXPECT_EQ(f.content->localPosition.y, 0);
}

TEST(MenuCollectionListTest, ADragStartingOnAnItemScrollsTheListAndKeepsTheMarker) {
    CollectionList f;
    const Vec2 from = f.ItemPoint();
    f.Queue(Kind::Down, from);
    f.w.Frames(1);
    // Six moves of 10 pixels, one per frame, take the finger 60 pixels up. Window y grows
    // downwards, hence the minus.
    for (int i = 1; i <= 6; ++i) {
        f.Queue(Kind::Move, {from.x, from.y - 10.0f * static_cast<float>(i)});
        f.w.Frames(1);
    }
    // Has to be checked before the release, which ends the drag.
    EXPECT_TRUE(f.list->dragging());
    f.Queue(Kind::Up, {from.x, from.y - 60});
    f.w.Frames(10);

    EXPECT_GT(f.content->localPosition.y, 0) << "the list did not scroll up with the finger";
    EXPECT_FALSE(f.list->dragging());
    EXPECT_TRUE(f.marker->activeSelf());
    // The press had begun to grow the item, so a drag must also bring it back to its normal size.
    EXPECT_EQ(f.ItemScale(), Vec3::One());
}

TEST(MenuCollectionListTest, WithoutAScrollViewADragDoesNothingAndIsReportedOnce) {
    CollectionList f(false);
    const Vec2 from = f.ItemPoint();
    f.Queue(Kind::Down, from);
    // The same 60 pixels in four moves, queued together. Each move could report the missing list,
    // so one error in the end shows that the report is not repeated.
    for (int i = 1; i <= 4; ++i) f.Queue(Kind::Move, {from.x, from.y - 15.0f * static_cast<float>(i)});
    f.Queue(Kind::Up, {from.x, from.y - 60});
    f.w.Frames(10);

    EXPECT_EQ(f.content->localPosition.y, 0);
    EXPECT_TRUE(f.marker->activeSelf());
    int errors = 0;
    // Counts errors from the whole engine, so an unrelated one would fail the test too.
    for (const auto& e : f.w.engine->trace.Events("log"))
        if (e["level"] == "error") ++errors;
    EXPECT_EQ(errors, 1);
}

}  // namespace
