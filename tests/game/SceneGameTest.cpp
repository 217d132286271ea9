/*
 * Plays the authored game scene on a headless engine and checks that its templates, HUD and
 * windows are wired so that a run can start, pause and end. SetUp loads the three scenes, after
 * which the tests reach the game through the GameManager::get and GameUI::get globals. Input goes
 * in as queued pointer events at canvas positions turned into window positions, and the outcome is
 * read back from active flags, positions and the time scale. The HUD rests far above the view, so
 * tests that tap its buttons first move it to y 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Image.h"
#include "engine/render/Mask.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenAnimation.h"
#include "game/play/GameManager.h"
#include "game/ui/GameUI.h"
#include "game/ui/GameUI_End.h"
#include "game/ui/GameUI_Pause.h"
#include "game/ui/UiLib.h"
#include "scenes/game/WorldLayout.h"
#include "tests/game/SceneFixture.h"

namespace {

// Gathers the templates in a fixed order, the drink first and then the three pools, leaving out
// empty entries. Two calls give the same order while the pools are unchanged, which lets a caller
// match results by index.
std::vector<ObjectComponent*> Templates(const GameManager& manager) {
    std::vector<ObjectComponent*> all;
    if (manager.drink_Object) all.push_back(manager.drink_Object.get());
    for (const auto* pool : {&manager.player01_Object, &manager.player02_Object, &manager.player03_Object})
        for (const auto& t : *pool)
            if (t) all.push_back(t.get());
    return all;
}

class SceneGame : public ::testing::Test {
protected:
    void SetUp() override {
        // This flag is shared by the whole process, so it is set afresh here rather than left as
        // an earlier test had it.
        UiLib::isTrigger = true;
        scenes.Load({"Boot", "Menu", "Game"});
        // The tests dereference both globals without checking, so a missing one has to stop the
        // test here.
        ASSERT_NE(GameManager::get, nullptr);
        ASSERT_NE(GameUI::get, nullptr);
    }
    // Presses and releases at a point of the canvas, as a finger would.
    void Tap(engine::Vec3 canvas) {
        // The backend takes pointers in window coordinates, while the callers pass positions on
        // the canvas.
        const engine::Vec2 at = scenes.world.engine->render().CanvasToWindow({canvas.x, canvas.y});
        scenes.world.backend->QueuePointer({engine::PointerInput::Kind::Down, at});
        // A frame runs between press and release, so the engine handles them as two separate
        // steps.
        scenes.world.Frames(1);
        scenes.world.backend->QueuePointer({engine::PointerInput::Kind::Up, at});
        scenes.world.Frames(1);
    }
    engine::Transform& Hud() { return *GameUI::get->mainGroupUI; }
    // Paths are relative to the HUD group, with a slash for each level, as in
    // "PauseWindow/PlayButton".
    engine::Transform& Find(const char* path) {
        engine::Transform* t = Hud().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return *t;
    }

    SceneFixture scenes;
};

}  // namespace

TEST_F(SceneGame, TemplatesAreInactiveOutOfViewWithCollidersThatFitTheirArt) {
    const GameManager& manager = *GameManager::get;
    ASSERT_TRUE(manager.drink_Object);
    EXPECT_EQ(manager.drink_Object->objType, ObjectComponent::ObjType::Drink);
    ASSERT_GE(manager.player01_Object.size(), 4u);
    EXPECT_FALSE(manager.player02_Object.empty());
    EXPECT_FALSE(manager.player03_Object.empty());

    std::set<engine::AssetId> garbageArt;
    for (const auto& t : manager.player01_Object) {
        // Asserted because the entry is dereferenced in the lines below.
        ASSERT_TRUE(t);
        EXPECT_EQ(t->objType, ObjectComponent::ObjType::Garbage) << t->gameObject().name();
        garbageArt.insert(t->gameObject().GetComponent<engine::SpriteRenderer>()->sprite);
    }
    // The set counts distinct sprites, so two templates with the same art count once and cannot
    // make up for a missing one.
    EXPECT_EQ(garbageArt.size(), 6u) << "every garbage sprite has a template";

    for (ObjectComponent* t : Templates(manager)) {
        const engine::GameObject& go = t->gameObject();
        SCOPED_TRACE(go.name());
        EXPECT_FALSE(go.activeInHierarchy());
        const auto* sprite = go.GetComponent<engine::SpriteRenderer>();
        const auto* box = go.GetComponent<engine::BoxCollider2D>();
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(box, nullptr);
        EXPECT_NE(sprite->sprite, 0u);
        // The box covers most of the art and stays inside it.
        for (float share : {box->size.x / sprite->size.x, box->size.y / sprite->size.y}) {
            // For art 2 units wide the box may be from 1.5 to 2 units wide, and the same shares
            // hold for the height.
            EXPECT_GE(share, 0.75f);
            EXPECT_LE(share, 1.0f);
        }
        // The far edge of the box, offset included, must not pass the edge of the art. For art 2
        // wide and a box 1.6 wide the offset may be at most 0.2, as 0.2 + 0.8 = 1. The small
        // margin takes up float rounding.
        EXPECT_LE(std::abs(box->offset.x) + box->size.x / 2, sprite->size.x / 2 + 1e-4f);
        EXPECT_LE(std::abs(box->offset.y) + box->size.y / 2, sprite->size.y / 2 + 1e-4f);
        // Tests the lower edge of the art and not its centre, so no part of a tall template hangs
        // down into view.
        EXPECT_GT(go.transform().position().y - sprite->size.y / 2, scenes::layout::kCameraSize);
    }
}

TEST_F(SceneGame, ADropCopiesATemplateIntoPlayAndLeavesTheTemplateAsItWas) {
    std::vector<engine::Vec3> before;
    // Taken before the run starts, to be compared by index at the end.
    for (ObjectComponent* t : Templates(*GameManager::get)) before.push_back(t->transform().position());

    GameManager::get->Init(0);
    GameManager::get->StartGame();
    const ObjectComponent* copy = GameManager::get->_objComponent.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->gameObject().activeInHierarchy());
    // The copy is a root object, so no parent's active state or transform affects it.
    EXPECT_EQ(copy->transform().parent(), nullptr);
    scenes.world.Frames(1);
    const auto* box = copy->gameObject().GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isActiveAndEnabled());

    std::size_t i = 0;
    // The index advances in step with the templates, which come in the same order as when their
    // positions were stored.
    for (ObjectComponent* t : Templates(*GameManager::get)) {
        EXPECT_FALSE(t->gameObject().activeInHierarchy());
        EXPECT_EQ(t->transform().position(), before[i++]);
    }
}

TEST_F(SceneGame, HudGroupWaitsAboveTheMenuWithItsWindowsHidden) {
    // Play happens with the group at y 0, so this height is what keeps it off the screen until
    // then.
    EXPECT_FLOAT_EQ(Hud().localPosition.y, 2688);
    EXPECT_TRUE(Hud().gameObject().activeSelf());
    EXPECT_TRUE(GameUI::get->moneyText);
    for (const char* window : {"PauseWindow", "ResultWindow", "Backdrop"})
        EXPECT_FALSE(Find(window).gameObject().activeSelf());
}

TEST_F(SceneGame, PauseControlOpensTheWindowAndItsButtonsResumeOrGoHome) {
    // The menu is not played through here, so the group is put in its playing position by hand;
    // otherwise the taps would land outside the window.
    Hud().localPosition.y = 0;
    GameManager::get->Init(0);
    GameManager::get->StartGame();
    scenes.world.Frames(2);

    Tap(Find("PauseButton").position());
    scenes.world.Seconds(0.5);
    // A scale of 0 stops game time while the window is open.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    ASSERT_TRUE(Find("PauseWindow").gameObject().activeSelf());
    EXPECT_TRUE(Find("Backdrop").gameObject().activeSelf());

    // The time scale is still 0 when this tap arrives, so the button has to respond while game
    // time stands still.
    Tap(Find("PauseWindow/PlayButton").position());
    scenes.world.Seconds(0.5);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(Find("PauseWindow").gameObject().activeSelf());
    EXPECT_FALSE(Find("Backdrop").gameObject().activeSelf());

    // Pauses a second time, so that going home is also tested from a stopped game.
    Tap(Find("PauseButton").position());
    scenes.world.Seconds(0.5);
    Tap(Find("PauseWindow/HomeButton").position());
    scenes.world.Seconds(0.5);
    // Going home has to undo the whole run: time moves again, the object in play is let go, and
    // the group returns to its waiting height.
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(GameManager::get->_objComponent);
    EXPECT_FALSE(Find("PauseWindow").gameObject().activeSelf());
    EXPECT_FALSE(Find("Backdrop").gameObject().activeSelf()) << "the backdrop would cover the next run";
    EXPECT_FLOAT_EQ(Hud().localPosition.y, 2688);
}

TEST_F(SceneGame, ResultWindowIsWiredToItsCounterGlassAndButtons) {
    GameUI_End& end = *GameUI::get->gameUI_End;
    EXPECT_EQ(end.alpha.get(), Find("Backdrop").gameObject().GetComponent<engine::Image>());
    // Asserted together because the lines below dereference several of them.
    ASSERT_TRUE(end.drinkMask && end.buttonAds && end.buttonGoHome && end.moneyText && end.bestMoneyText);
    EXPECT_NE(end.buttonAds->GetComponent<engine::TweenAnimation>(), nullptr);
    // The glass drains as drinkMask sinks inside a mask.
    EXPECT_NE(end.drinkMask->transform().parent()->gameObject().GetComponent<engine::Mask>(), nullptr);

    Hud().localPosition.y = 0;
    // Opens the result directly instead of playing a run to its end.
    end.OpenWin(0);
    scenes.world.Seconds(1);
    // A scale of 1 shows that the button has reached its full size before it is tapped.
    EXPECT_FLOAT_EQ(end.buttonGoHome->transform().localScale.x, 1);
    Tap(end.buttonGoHome->transform().position());
    scenes.world.Seconds(0.5);
    EXPECT_FALSE(end.gameObject().activeSelf());
    EXPECT_FALSE(Find("Backdrop").gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Hud().localPosition.y, 2688);
}
