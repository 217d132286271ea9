// The opening of a first start as the shipped boot scene plays it: drinks served onto the
// shelves and the table and flicked through the real pointer path, the package opening on
// its animator, and the shelf bottles knocked over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Image.h"
#include "game/play/DrinkCom.h"
#include "tests/game/BootFixture.h"

using boot_test::BootFixture;
using engine::Vec2;
using engine::Vec3;
using Kind = engine::PointerInput::Kind;

namespace {

// A first start run to `seconds` into the opening (which starts 4 s after the logo).
struct Opening {
    explicit Opening(double seconds) { f.world.Seconds(4 + seconds); }

    engine::GameObject& Get(const char* name) {
        engine::GameObject* go = f.Find(std::string("Opening/") + name);
        EXPECT_NE(go, nullptr) << name;
        return *go;
    }
    DrinkCom& Drink(const char* name) { return *Get(name).GetComponent<DrinkCom>(); }
    Vec2 Window(const engine::GameObject& go) {
        const Vec3 at = go.transform().position();
        return f.world.engine->render().CanvasToWindow({at.x, at.y});
    }
    // Presses on the drink and drags it `dx`, `dy` window pixels (y down) before letting go.
    void Swipe(const engine::GameObject& go, float dx, float dy) {
        const Vec2 from = Window(go);
        f.world.backend->QueuePointer({Kind::Down, from});
        f.world.Frames(1);
        for (float part : {0.5f, 1.0f}) {
            f.world.backend->QueuePointer({Kind::Move, {from.x + dx * part, from.y + dy * part}});
            f.world.Frames(1);
        }
        f.world.backend->QueuePointer({Kind::Up, {from.x + dx, from.y + dy}});
        f.world.Frames(1);
    }
    static bool Served(const DrinkCom& drink) {
        return drink.gameObject().GetComponent<engine::BoxCollider2D>()->enabled() &&
               drink.transform().localPosition == Vec3{drink.dropPos.x, drink.dropPos.y, 0};
    }

    BootFixture f;
};

}  // namespace

TEST(OpeningPlayground, AServedSoftDrinkFlickedAsideFliesOffAndGoesBackHome) {
    Opening o(3.2);
    DrinkCom& soft = o.Drink("SoftDrink");
    ASSERT_TRUE(Opening::Served(soft));
    o.Swipe(soft.gameObject(), -80, 0);
    o.f.world.Frames(2);
    EXPECT_LT(soft.transform().localPosition.x, soft.dropPos.x - 100) << "on its way out to the left";
    o.f.world.Frames(6);
    EXPECT_EQ(soft.transform().localPosition, (Vec3{soft.upPos.x, soft.upPos.y, 0}));
    EXPECT_FALSE(Opening::Served(soft));
    // The scene serves it again.
    o.f.RunUntil([&] { return Opening::Served(soft); }, 5 * 60);
}

TEST(OpeningPlayground, TheTowerTakesThreeSwipesUpAndThePackageOpensOnWhatItHolds) {
    Opening o(3.2);
    DrinkCom& tower = o.Drink("TowerDrink");
    ASSERT_TRUE(Opening::Served(tower));
    for (int stage = 1; stage <= 2; ++stage) {
        o.Swipe(tower.gameObject(), 0, -80);
        EXPECT_EQ(tower.stagesUsed(), stage);
        o.f.world.Frames(6);
        EXPECT_TRUE(Opening::Served(tower)) << "back at its place for swipe " << stage + 1;
    }
    o.Swipe(tower.gameObject(), 0, -80);
    EXPECT_EQ(tower.transform().localPosition.y, tower.upPos.y) << "finished: home at once";

    std::vector<std::string> triggers;
    for (const auto& e : o.f.Events("trigger"))
        if (e["object"] == "Package") triggers.push_back(e["name"]);
    EXPECT_EQ(triggers, (std::vector<std::string>{"isStandby", "isTwist", "isOpen"}));
    const DrinkCom& package = o.Drink("Package");
    const DrinkCom& content = *package.ddTest[static_cast<std::size_t>(package.drawnContent())];
    EXPECT_EQ(package.gameObject().GetComponent<engine::Image>()->sprite,
              content.gameObject().GetComponent<engine::Image>()->sprite);
}

TEST(OpeningPlayground, TheLastRoundKnocksTheShelfBottlesOver) {
    Opening o(13.5);
    engine::GameObject& bottle = o.Get("BottleGreen");
    const Vec3 standing = bottle.transform().localPosition;
    EXPECT_NEAR(bottle.transform().localRotation, 0, 1) << "standing";
    o.f.world.Seconds(1.2);
    EXPECT_LT(bottle.transform().localPosition.y, standing.y - 150) << "fallen off its shelf";
    EXPECT_GT(std::abs(bottle.transform().localRotation), 30) << "and tipped over";
}
