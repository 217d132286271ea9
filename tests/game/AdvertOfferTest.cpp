/*
 * Plays a short round through the real pointer path and checks what is left of the advert offer
 * when its advert is closed too early. Current finds the object in play and Answer swipes it once
 * it has landed. The order matters: a right answer earns money, a wrong one ends the round, and
 * the advert must open and close while the drink is still sinking.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/sdk/ads/AdNetwork.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"
#include "game/play/GameManager.h"
#include "game/play/ObjectComponent.h"
#include "game/ui/GameUI.h"
#include "game/ui/GameUI_End.h"
#include "tests/game/BootFixture.h"

using boot_test::BootFixture;
using boot_test::Stored;
using engine::PointerInput;

namespace {

ObjectComponent* Current() {
    // Gives null until the game manager exists, so the waiting conditions can poll it on every
    // frame.
    return GameManager::get ? GameManager::get->_objComponent.get() : nullptr;
}

// Waits for the object in play to land, then swipes it the right or the wrong way.
void Answer(BootFixture& f, bool right) {
    f.RunUntil(
        [] { return Current() && Current()->transform().position().y <= Current()->GetDefaultPos().y; }, 600);
    ObjectComponent* object = Current();
    const engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(object->transform().position());
    // The pointer's y grows downwards and the screen point's y upwards, so y is flipped against
    // the window height.
    const engine::Vec2 from{screen.x, f.world.backend->WindowSize().y - screen.y};
    // A drink goes up when right and left when wrong. Other objects are the reverse: a wrong
    // answer to one (false == false) swipes up.
    const bool up = (object->objType == ObjectComponent::ObjType::Drink) == right;
    const engine::Vec2 to = from + (up ? engine::Vec2{0, -150} : engine::Vec2{-150, 0});
    f.world.backend->QueuePointer({PointerInput::Kind::Down, from});
    f.world.backend->QueuePointer({PointerInput::Kind::Move, to});
    f.world.backend->QueuePointer({PointerInput::Kind::Up, to});
    f.world.Frames(1);
}

}  // namespace

TEST(AdvertOffer, AnAdvertClosedBeforeTheDrinkHasSunkTakesTheOfferAwayForGood) {
    BootFixture f(Stored{.money = 100});
    f.UntilMenu();
    f.Tap("PlayButton");
    Answer(f, true);
    // Waits for the next object to appear high up; otherwise the landing wait in Answer could pass
    // at once on the object just answered.
    f.RunUntil([] { return Current() && Current()->transform().position().y > 0; }, 300);
    Answer(f, false);

    GameUI_End& end = *GameUI::get->gameUI_End;
    engine::Transform& mask = end.drinkMask->transform();
    f.RunUntil([&] { return mask.localPosition.y < -2.5f; }, 600);  // the offer is up and the drink sinks
    f.Tap("ResultWindow/AdsButton");
    f.RunUntil([&] { return engine::sdk::AdNetwork::FullScreenShowing(f.world.engine->sdk()); }, 60);
    const auto close = engine::sdk::AdNetwork::CloseControlPosition(f.world.engine->sdk());
    ASSERT_TRUE(close);
    f.world.backend->QueuePointer({PointerInput::Kind::Down, *close});
    f.world.backend->QueuePointer({PointerInput::Kind::Up, *close});
    f.world.Frames(2);
    ASSERT_FALSE(engine::sdk::AdNetwork::FullScreenShowing(f.world.engine->sdk()));
    // Guards the premise of the test: at -5.5 the sinking is over, and the close would no longer
    // be an early one.
    EXPECT_GT(mask.localPosition.y, -5.5f) << "closed before the drink has sunk";

    f.world.Seconds(3);
    EXPECT_FLOAT_EQ(mask.localPosition.y, -5.5f);
    EXPECT_EQ(end.buttonAds->transform().localScale, engine::Vec3{}) << "the offer is gone";
    EXPECT_EQ(end.buttonGoHome->transform().localScale, engine::Vec3::One());
    // The stored 100 plus 10 from the one right answer; banking twice or paying a reward would
    // give a larger sum.
    EXPECT_EQ(SaveLoadSystem::get->data->money, 110) << "banked once, no reward";
}
