// Presses the game turns down still answer, by sight and within a frame, silently where the
// press has no sound of its own: the locked character's Play shakes and points at the ATM,
// the ATM with an empty bank shakes the bank's number, and the advert button shows it is
// waiting while no advert is ready, shaking when pressed then.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "MenuFixture.h"
#include "engine/render/DrawList.h"
#include "engine/sdk/ads/AdNetwork.h"
#include "game/play/ObjectComponent.h"
#include "game/ui/GameUI_End.h"
#include "tests/game/BootFixture.h"

namespace {

using menu_test::MenuFixture;
using menu_test::MenuOptions;

// Sprites of that picture in the frame; with a colour, only those tinted so.
int SpritesOf(const engine::DrawList& frame, const char* sprite,
              std::optional<engine::Color> color = std::nullopt) {
    const engine::AssetId id = engine::Assets::Id(sprite);
    int n = 0;
    for (const engine::DrawCommand& c : frame.commands)
        if (c.kind == engine::DrawCommand::Kind::Sprite && c.texture == id &&
            (!color || (c.color.r == color->r && c.color.g == color->g && c.color.b == color->b)))
            ++n;
    return n;
}

// How far `t` moves from where it was over the next `frames` frames, at most.
float Swing(MenuFixture& f, const engine::Transform& t, int frames) {
    const engine::Vec3 rest = t.localPosition;
    float most = 0;
    for (int i = 0; i < frames; ++i) {
        f.w.Frames(1);
        most = std::max(most, std::abs(t.localPosition.x - rest.x));
    }
    return most;
}

TEST(RefusedPress, ALockedPlayShakesAndPointsAtTheAtmWithoutASound) {
    MenuFixture f({.bank = 50, .priceB = 30});
    f.ClickUi(*f.nextButton);
    f.w.Frames(1);
    ASSERT_TRUE(f.ShowsLocked());
    f.Forget();

    f.Press(*f.playButton);
    const engine::DrawList& frame = f.w.engine->render().frame();
    EXPECT_EQ(SpritesOf(frame, "sprites/ui/swipe_arrow.svg"), 1)
        << "the arrow shows in the frame of the press";
    EXPECT_GT(Swing(f, f.playButton->transform(), 12), 5) << "the button shakes";
    f.Release(*f.playButton);
    f.w.Seconds(2);
    EXPECT_EQ(f.playButton->transform().localPosition, f.playButtonRest) << "back at its place";
    EXPECT_EQ(SpritesOf(f.w.engine->render().frame(), "sprites/ui/swipe_arrow.svg"), 0)
        << "the arrow is gone";
    EXPECT_TRUE(f.Sounds().empty()) << "a locked Play stays silent";
    EXPECT_TRUE(f.ShowsLocked());
}

TEST(RefusedPress, AnAvailablePlayDoesNotShake) {
    MenuFixture f({.bank = 50});
    f.Press(*f.playButton);
    EXPECT_EQ(SpritesOf(f.w.engine->render().frame(), "sprites/ui/swipe_arrow.svg"), 0);
    EXPECT_FLOAT_EQ(Swing(f, f.playButton->transform(), 12), 0);
}

TEST(RefusedPress, TheAtmWithAnEmptyBankShakesTheBanksNumber) {
    for (int bank : {0, 40}) {
        SCOPED_TRACE(bank);
        MenuFixture f({.bank = bank, .priceB = 30});
        f.ClickUi(*f.nextButton);
        f.w.Frames(1);
        f.Press(*f.atm);
        const float swing = Swing(f, f.bank->transform(), 12);
        if (bank == 0) {
            EXPECT_GT(swing, 5) << "nothing to pay with";
        } else {
            EXPECT_FLOAT_EQ(swing, 0) << "the payment runs";
        }
        f.Release(*f.atm);
    }
}

TEST(RefusedPress, TheAdvertButtonWaitsForItsAdvert) {
    boot_test::BootFixture f(boot_test::Stored{.money = 100});
    engine::sdk::AdNetwork::SetMode(f.world.engine->sdk(), engine::sdk::AdNetworkMode::NoFill);
    f.UntilMenu();
    f.Tap("PlayButton");
    ObjectComponent* object = nullptr;
    f.RunUntil(
        [&] {
            object = GameManager::get->_objComponent.get();
            return object && object->transform().position().y <= object->GetDefaultPos().y;
        },
        600);
    // A right answer, then a time-out: a run with money to double.
    GameManager::get->CheckAns(object->objType, object->objType == ObjectComponent::ObjType::Drink
                                                    ? ObjectComponent::DirectionType::Up
                                                    : ObjectComponent::DirectionType::Left);
    GameUI_End& end = *GameUI::get->gameUI_End;
    // The offer is up and the drink sinks.
    f.RunUntil([&] { return end.drinkMask->transform().localPosition.y < -2.5f; }, 1200);
    // The dots are drawn in ink; the collection's markers are coral.
    EXPECT_EQ(
        SpritesOf(f.world.engine->render().frame(), "sprites/ui/marker.svg", engine::Color::Rgb(0x2b2140)), 3)
        << "three waiting dots";

    f.Forget();
    engine::Transform& face = end.buttonAds->transform().Find("Face")->gameObject().transform();
    const engine::Vec3 rest = face.localPosition;
    f.Tap("ResultWindow/AdsButton");
    float most = 0;
    for (int i = 0; i < 12; ++i) {
        f.world.Frames(1);
        most = std::max(most, std::abs(face.localPosition.x - rest.x));
    }
    EXPECT_GT(most, 5) << "a press while it waits shakes it";
    EXPECT_FALSE(engine::sdk::AdNetwork::FullScreenShowing(f.world.engine->sdk()));
}

}  // namespace
