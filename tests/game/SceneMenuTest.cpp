/*
 * Checks the authored menu on a headless engine: the wiring of its panels, the collection list,
 * the choice of character and the room left for the ad banner. SceneMenu loads the three scenes
 * together because the menu's selection shows on the characters held by GameManager. Taps are
 * queued as pointer events on objects found by name, and the results are read from MenuUI and the
 * figures' active state. The banner test makes a fixture for each window, since the window has to
 * be set before the scenes load.
 */
#include <gtest/gtest.h>

#include <optional>

#include "backends/headless/HeadlessBackend.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScrollView.h"
#include "game/play/GameManager.h"
#include "game/ui/AchievementID.h"
#include "game/ui/MenuUI.h"
#include "game/ui/MenuUI_Unlock.h"
#include "game/ui/OnPointerBlock.h"
#include "game/ui/UiLib.h"
#include "scenes/game/Characters.h"
#include "tests/game/SceneFixture.h"

namespace {

class SceneMenu : public ::testing::Test {
protected:
    void SetUp() override {
        // Shared by the whole process, so it is set here and not left to whatever ran before.
        UiLib::isTrigger = true;
        scenes.Load({"Boot", "Menu", "Game"});
        ASSERT_NE(MenuUI::get, nullptr);
    }
    // Finds the object by name in the loaded scenes and presses at its position, turned from
    // canvas into window coordinates. Press and release fall in different frames, and one more
    // frame follows the release so its effects can settle before the test looks.
    void Tap(const char* object) {
        engine::GameObject* go = scenes.objects().Find(object);
        ASSERT_NE(go, nullptr) << object;
        const engine::Vec3 at = go->transform().position();
        const engine::Vec2 window = scenes.world.engine->render().CanvasToWindow({at.x, at.y});
        scenes.world.backend->QueuePointer({engine::PointerInput::Kind::Down, window});
        scenes.world.Frames(1);
        scenes.world.backend->QueuePointer({engine::PointerInput::Kind::Up, window});
        scenes.world.Frames(2);
    }
    // Which characters' figures are drawn, in character order.
    std::vector<bool> Shown() {
        // One flag for each entry of playerGroup, so the index is the character's order. A figure
        // under an inactive parent counts as hidden, even if its own flag is on.
        std::vector<bool> shown;
        for (const auto& cell : GameManager::get->playerGroup)
            shown.push_back(cell->transform().Find(scenes::game::kFigure)->gameObject().activeInHierarchy());
        return shown;
    }

    SceneFixture scenes;
};

}  // namespace

TEST_F(SceneMenu, MenuIsWiredToItsMarkersTutorialAndUnlockPanel) {
    const MenuUI& menu = *MenuUI::get;
    EXPECT_TRUE(menu.mainGroupUI && menu.money && menu.winTutorial && menu.menuUI_Unlock);
    // The count is fixed at three, and the loop below then makes sure that none of the entries is
    // empty.
    ASSERT_EQ(menu.markingPoint.size(), 3u);
    for (const auto& marker : menu.markingPoint) EXPECT_TRUE(marker);

    const MenuUI_Unlock& unlock = *menu.menuUI_Unlock;
    // Asserted because the checks below dereference the buttons.
    ASSERT_TRUE(unlock.playButton && unlock.playButton_CoinIcon && unlock.playButton_CoinIcon_Text &&
                unlock.playButton_ATM && unlock.coinEffect);
    // The ATM puts the button back at this rest place after shaking it.
    EXPECT_EQ(unlock.playButton->transform().localPosition, (engine::Vec3{0, 337.2f, 0}));
    EXPECT_NE(unlock.playButton->GetComponent<engine::Image>(), nullptr);
    const auto* play = unlock.playButton->GetComponent<OnPointerBlock>();
    ASSERT_NE(play, nullptr);
    // Looks only at whether a handler is attached; nothing is pressed here.
    EXPECT_TRUE(play->pointClick.HasHandlers());
    const auto* atm = unlock.playButton_ATM->GetComponent<OnPointerBlock>();
    ASSERT_NE(atm, nullptr);
    // Both ends of the press need a handler, because this control is held down and not just
    // clicked.
    EXPECT_TRUE(atm->pointDown.HasHandlers() && atm->pointUp.HasHandlers());
}

TEST_F(SceneMenu, CollectionItemsScrollInTheNamedListAndCarryTheirMarkerFirst) {
    engine::GameObject* list = scenes.objects().Find("Scroll View");
    ASSERT_NE(list, nullptr);
    const auto* view = list->GetComponent<engine::ScrollView>();
    ASSERT_NE(view, nullptr);
    // Asserted because the loop below walks the content's children.
    ASSERT_TRUE(view->content);
    EXPECT_GT(view->contentWidth, view->viewportSize.x) << "the list has something to scroll";
    int items = 0;
    for (engine::Transform* child : view->content->children()) {
        SCOPED_TRACE(items);
        EXPECT_NE(child->gameObject().GetComponent<AchievementID>(), nullptr);
        // Guards the GetChild(0) that follows.
        ASSERT_GT(child->childCount(), 0);
        EXPECT_EQ(child->GetChild(0)->gameObject().name(), "Marker");
        ++items;
    }
    // Keeps the test from passing on an empty or nearly empty list, where the loop would check
    // little or nothing.
    EXPECT_GE(items, 4);
}

TEST_F(SceneMenu, OnlyTheSelectedCharacterIsOnScreen) {
    // The tutorial is closed through the menu's own handler before the arrow buttons are tapped.
    MenuUI::get->TouchButton("CloseTutorial");
    scenes.world.Frames(1);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    Tap("NextButton");
    // Stages count from 1 while the flags count from 0, so stage 2 is the second flag.
    EXPECT_EQ(MenuUI::get->GetNowSelectStage(), 2);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    Tap("PreviousButton");
    // The second tap tests the wrap: from stage 2 the selection goes to 1 and then round to 3, the
    // last.
    Tap("PreviousButton");
    EXPECT_EQ(MenuUI::get->GetNowSelectStage(), 3);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    // Hidden characters keep running their state machines.
    for (const auto& cell : GameManager::get->playerGroup) EXPECT_TRUE(cell->animator->isActiveAndEnabled());
}

// Where the platform measures the screen in dp (a browser), the ATM's "Hold to unlock" (the
// play area's lowest control) stays above the bottom banner on short phones and tablets alike,
// the area rising only where it must; where dp come from the dpi, it stays where it is drawn.
TEST(SceneMenuBanner, TheLowestControlClearsTheBannerWhereThePlatformMeasuresDp) {
    // A pixelsPerDp of 0 stands for a platform that does not measure the screen in dp; lifted
    // tells whether the play area has to leave its drawn height.
    struct Case {
        engine::Vec2 window;
        float pixelsPerDp;
        bool lifted;
    };
    const Case cases[] = {
        {{320, 480}, 1, true},  // a short phone: the 50 dp banner reaches high into the view
        {{360, 640}, 1, false}, {{390, 844}, 1, false}, {{768, 1024}, 1, true},  // a tablet's 90 dp banner
        {{414, 896}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.window.x << "x" << c.window.y << " at " << c.pixelsPerDp << " px/dp");
        SceneFixture scenes;
        // Size and density are set before loading, so the scenes' first frame already sees them.
        scenes.world.backend->SetWindowSize(c.window);
        scenes.world.backend->SetWindowPixelsPerDp(c.pixelsPerDp);
        scenes.Load({"Boot", "Menu", "Game"});
        // Gives the banner and the play area time to reach their places before they are measured.
        scenes.world.Seconds(1.5);
        engine::GameObject* area = scenes.objects().Find("PlayArea");
        ASSERT_NE(area, nullptr);
        engine::Transform* hint = area->transform().Find("ATMButton/Hint");
        ASSERT_NE(hint, nullptr);
        // The drawn height is -1060, and any other value counts as lifted. The first and third
        // windows must move the area, and the others must leave it exactly there.
        EXPECT_EQ(area->transform().localPosition.y != -1060, c.lifted) << area->transform().localPosition.y;
        // Without a dp measure only the unmoved height is checked, not the distance to the banner.
        if (c.pixelsPerDp <= 0) continue;
        std::optional<engine::Rect> banner;
        const engine::GameObject* frame =
            &scenes.objects().Find("[Ad] Banner")->transform().Find("Frame")->gameObject();
        // Takes the rectangle from what the renderer drew, matched by object id, so a banner that
        // exists but is not drawn leaves this empty and fails below.
        for (const auto& hit : scenes.world.engine->render().uiHits())
            if (hit.object == frame->id()) banner = hit.rect;
        ASSERT_TRUE(banner) << "no banner drawn";
        const engine::Vec3 at = hint->position();
        // The box reaches 35 canvas units below the hint's centre. Canvas y grows upwards and
        // window y downwards, so subtracting gives the lower edge, and a smaller window value
        // means higher on the screen.
        const float hintBottom = scenes.world.engine->render().CanvasToWindow({at.x, at.y - 35}).y;
        EXPECT_LT(hintBottom, banner->y) << "the hint's box reaches into the banner";
    }
}
