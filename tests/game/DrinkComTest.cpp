// The flickable drink through the real pointer path: its threshold, the gesture state a tap
// leaves behind, fly-offs that end at home, packages that follow their content's rules, and
// multi-swipe stages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipBuilder.h"
#include "engine/anim/ControllerBuilder.h"
#include "engine/input/PointerSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/play/DrinkCom.h"
#include "support/HeadlessWorld.h"

using engine::Vec2;
using engine::Vec3;
using Kind = engine::PointerInput::Kind;
using Obj = DrinkCom::ObjEnum;
using Dir = DrinkCom::DirectionEnum;

namespace {

const engine::AssetId kCup = engine::Assets::Id("sprites/game/drink.svg");
const engine::AssetId kCan = engine::Assets::Id("sprites/game/garbage_can.svg");
const engine::AssetId kBox = engine::Assets::Id("sprites/game/garbage_bag.svg");

// A camera and drinks that wait at (0, -2) with their home at (0, 4); 89.6 window pixels to
// a world unit.
struct Bar {
    Bar() {
        engine::GameObject& cam = w.world().CreateObject("Main Camera");
        cam.transform().localPosition = {0, 0, -10};
        cam.AddComponent<engine::Camera>().orthographicSize = 5;
        w.Frames(1);
    }

    DrinkCom& Drink(const std::string& name, Obj type, engine::AssetId sprite = kCup) {
        engine::GameObject& go = w.world().CreateObject(name);
        auto& renderer = go.AddComponent<engine::SpriteRenderer>();
        renderer.sprite = sprite;
        go.AddComponent<engine::BoxCollider2D>().size = {1.5f, 1.5f};
        auto& drink = go.AddComponent<DrinkCom>();
        drink.objType = type;
        drink.sensitive = 20;
        drink.upPos = {0, 4};
        drink.dropPos = {0, -2};
        drink.leftPos = {-5, -2};
        drink.rightPos = {5, -2};
        drink.downPos = {0, -6};
        Serve(drink);
        w.Frames(1);  // the collider's body follows the drink at the physics step
        return drink;
    }
    // What a scene does to put a drink in play: at its waiting point, collider on.
    void Serve(DrinkCom& drink) {
        drink.transform().localPosition = {drink.dropPos.x, drink.dropPos.y, 0};
        drink.gameObject().SendAnimationEvent("OnCompleteDoTween", "Drop");
    }

    // Window pixels (top-left origin) of a world point.
    Vec2 Window(Vec3 world) const {
        const Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, w.backend->WindowSize().y - s.y};
    }
    void Send(Kind kind, Vec2 window) {
        w.backend->QueuePointer({kind, window});
        w.Frames(1);
    }
    // Press on the drink, drag to `dx`, `dy` window pixels away (y up) in a few moves, release there.
    void Swipe(const DrinkCom& drink, float dx, float dy) {
        w.Frames(1);  // the collider catches up with wherever the test put the drink
        const Vec2 from = Window(drink.transform().position());
        Send(Kind::Down, from);
        for (float f : {0.25f, 0.5f, 1.0f}) Send(Kind::Move, {from.x + dx * f, from.y - dy * f});
        Send(Kind::Up, {from.x + dx, from.y - dy});
    }
    static Vec3 At(const DrinkCom& drink) { return drink.transform().localPosition; }
    static engine::AssetId Sprite(const DrinkCom& drink) {
        return drink.gameObject().GetComponent<engine::SpriteRenderer>()->sprite;
    }
    std::vector<std::string> Triggers() const {
        std::vector<std::string> names;
        for (const auto& e : w.engine->trace.Events("trigger")) names.push_back(e["name"]);
        return names;
    }

    testing_support::HeadlessWorld w;
};

constexpr Vec3 kHome{0, 4, 0};
constexpr Vec3 kWaiting{0, -2, 0};

}  // namespace

TEST(DrinkCom, AReleaseCountsOnlyBeyondTheThresholdAndTiesAreVertical) {
    struct Case {
        float dx, dy;  // window pixels, y up
        Dir expected;
    };
    const std::vector<Case> cases{
        {20, 0, Dir::Noise},   {21, 0, Dir::Right},  {-21, 0, Dir::Left}, {0, 20, Dir::Noise},
        {0, 21, Dir::Up},      {0, -21, Dir::Down},  {21, 21, Dir::Up},   {-21, -21, Dir::Down},
        {22, -21, Dir::Right}, {20, 20, Dir::Noise},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        Bar bar;
        DrinkCom& drink = bar.Drink("Cola", Obj::SoftDring);
        const Vec2 from = bar.Window(drink.transform().position());
        bar.Send(Kind::Down, from);
        bar.Send(Kind::Move, {from.x + c.dx, from.y - c.dy});
        const Vec3 dragged = Bar::At(drink);
        EXPECT_NEAR(dragged.x, c.dx / 89.6f, 1e-3);  // it followed the finger
        EXPECT_NEAR(dragged.y, -2 + c.dy / 89.6f, 1e-3);
        bar.Send(Kind::Up, {from.x + c.dx, from.y - c.dy});
        switch (c.expected) {
            case Dir::Noise:
                EXPECT_EQ(drink.touchState(), 2);  // still dragged: a Noise release changes nothing
                bar.w.Frames(10);
                EXPECT_EQ(Bar::At(drink), dragged);
                break;
            case Dir::Down:
                EXPECT_EQ(drink.touchState(), 0);
                bar.w.Frames(10);
                EXPECT_EQ(Bar::At(drink), kWaiting);  // back to wait, no judgement
                break;
            default: {
                EXPECT_EQ(drink.touchState(), 0);
                bar.w.Frames(2);
                const Vec3 midway = Bar::At(drink);
                // On its way to its exit point.
                const float ahead = c.expected == Dir::Right  ? midway.x - dragged.x
                                    : c.expected == Dir::Left ? dragged.x - midway.x
                                                              : midway.y - dragged.y;
                EXPECT_GT(ahead, 0);
                bar.w.Frames(8);
                EXPECT_EQ(Bar::At(drink), kHome);
            }
        }
    }
}

TEST(DrinkCom, ATapIsNoiseAndTheNextPressKeepsTheOldGripAndPressPoint) {
    Bar bar;
    DrinkCom& drink = bar.Drink("Cola", Obj::SoftDring);
    const Vec2 tap = bar.Window(kWaiting);
    bar.Send(Kind::Down, tap);
    bar.Send(Kind::Up, tap);
    EXPECT_EQ(drink.touchState(), 1);
    EXPECT_EQ(Bar::At(drink), kWaiting);

    // Pressed 40 px above the tap and dragged 30 px right of it: judged against the tap, so
    // the release is Up (40 > 30), though from the second press it would be Right.
    const Vec2 second{tap.x, tap.y - 40};
    bar.Send(Kind::Down, second);
    bar.Send(Kind::Move, {tap.x + 30, tap.y - 40});
    // Gripped where the tap was (its centre), so the centre follows the finger.
    EXPECT_NEAR(Bar::At(drink).x, 30 / 89.6f, 1e-3);
    EXPECT_NEAR(Bar::At(drink).y, -2 + 40 / 89.6f, 1e-3);
    bar.Send(Kind::Up, {tap.x + 30, tap.y - 40});
    EXPECT_EQ(drink.touchState(), 0);
    bar.w.Frames(1);
    EXPECT_GT(Bar::At(drink).y, -2 + 40 / 89.6f);  // on its way up
}

TEST(DrinkCom, ASoftDrinkSwipedLeftFliesOffInATenthOfASecondAndStandsAtHomeFullSize) {
    Bar bar;
    DrinkCom& drink = bar.Drink("Cola", Obj::SoftDring);
    bar.Swipe(drink, -60, 0);
    std::vector<float> xs{Bar::At(drink).x};
    while (xs.size() < 10 && Bar::At(drink) != kHome) {
        bar.w.Frames(1);
        xs.push_back(Bar::At(drink).x);
    }
    // 0.1 s on the way to leftPos (six frames, counting the release's), then home at once.
    ASSERT_EQ(Bar::At(drink), kHome);
    EXPECT_GE(xs.size(), 6u);
    EXPECT_LE(xs.size(), 7u);
    for (std::size_t i = 0; i + 2 < xs.size(); ++i) EXPECT_LT(xs[i + 1], xs[i]);
    EXPECT_LT(xs[xs.size() - 2], -4);
    EXPECT_EQ(drink.transform().localScale, Vec3::One());
}

TEST(DrinkCom, AHardDrinkWithoutStagesSwipedUpJumpsHomeAtOnce) {
    Bar bar;
    DrinkCom& drink = bar.Drink("Whisky", Obj::HardDrink);
    const Vec2 from = bar.Window(kWaiting);
    bar.Send(Kind::Down, from);
    bar.Send(Kind::Move, {from.x, from.y - 60});
    bar.Send(Kind::Up, {from.x, from.y - 60});
    EXPECT_EQ(Bar::At(drink), kHome);                             // in the frame of the release
    EXPECT_EQ(bar.w.engine->tweens.Kill(&drink.transform()), 0);  // with no move running
}

TEST(DrinkCom, ZoomOutShrinksAwayAndComesBackHomeFullSize) {
    Bar bar;
    DrinkCom& drink = bar.Drink("Cola", Obj::SoftDring);
    drink.PlayEvent(Dir::ZoomOut);
    bar.w.Frames(3);
    EXPECT_LT(drink.transform().localScale.x, 1);
    EXPECT_EQ(Bar::At(drink), kWaiting);
    bar.w.Frames(3);
    EXPECT_EQ(Bar::At(drink), kHome);
    EXPECT_EQ(drink.transform().localScale, Vec3::One());
}

TEST(DrinkCom, RestoreSendsItHomeWithItsColliderOffUntilTheSceneServesIt) {
    Bar bar;
    DrinkCom& drink = bar.Drink("Cola", Obj::SoftDring);
    drink.PlayEvent(Dir::Left);
    bar.w.Frames(2);
    drink.PlayEvent(Dir::Drop);
    EXPECT_EQ(Bar::At(drink), kHome);
    bar.w.Frames(6);
    EXPECT_EQ(Bar::At(drink), kHome);  // the fly-off was dropped, not finished later
    EXPECT_FALSE(drink.gameObject().GetComponent<engine::BoxCollider2D>()->enabled());

    drink.transform().localPosition = kWaiting;
    bar.Swipe(drink, 0, 60);  // nothing to press
    EXPECT_EQ(Bar::At(drink), kWaiting);
    drink.gameObject().SendAnimationEvent("OnCompleteDoTween", "Drop");
    bar.Swipe(drink, 0, 60);
    bar.w.Frames(6);
    EXPECT_EQ(Bar::At(drink), kHome);
}

TEST(DrinkCom, APackageFollowsTheRulesOfItsDrawnContent) {
    struct Case {
        Obj content;
        bool contentStages;
        bool homeAtRelease;  // a hard drink jumps home; a soft one flies
        int contentStagesUsed;
    };
    for (const Case& c : {Case{Obj::SoftDring, false, false, 0}, Case{Obj::HardDrink, false, true, 0},
                          Case{Obj::HardDrink, true, false, 1}}) {
        SCOPED_TRACE(testing::Message() << "content " << static_cast<int>(c.content));
        Bar bar;
        DrinkCom& content = bar.Drink("Content", c.content, kCan);
        content.upPos = {3, 3};
        if (c.contentStages) {
            content.drinkPlus = true;
            content.drinkPlus_Sprite = {kCan, kCup, kBox};
        }
        DrinkCom& package = bar.Drink("Package", Obj::UnknownPackage, kBox);
        package.transform().localPosition = kWaiting;
        package.ddTest = {engine::Ref<DrinkCom>(content)};
        // No animator: the rules do not need one to play.
        content.transform().localPosition = {-3, 0, 0};
        bar.Swipe(package, 0, 60);
        EXPECT_EQ(Bar::At(package) == kHome, c.homeAtRelease);
        EXPECT_EQ(content.stagesUsed(), c.contentStagesUsed);
        // The content's stage 1 shows on the package.
        if (c.contentStages) {
            EXPECT_EQ(Bar::Sprite(package), kCup);
        }
        bar.w.Frames(8);
        EXPECT_EQ(Bar::At(package), c.contentStages ? kWaiting : kHome);
        EXPECT_EQ(Bar::At(content), (Vec3{-3, 0, 0}));  // the content itself stays put
    }
}

TEST(DrinkCom, APackageOpensOnItsAnimatorAndRevealsWhatItDrew) {
    Bar bar;
    DrinkCom& soft = bar.Drink("Soft", Obj::SoftDring, kCan);
    DrinkCom& hard = bar.Drink("Hard", Obj::HardDrink, kCup);
    DrinkCom& package = bar.Drink("Package", Obj::UnknownPackage, kBox);
    package.ddTest = {engine::Ref<DrinkCom>(soft), engine::Ref<DrinkCom>(hard)};
    package.unDelaySec = 0.25f;
    const auto wait = engine::ClipBuilder("Wait", 1).Sprite("", 0, kBox).Build();
    const auto open =
        engine::ClipBuilder("Open", 0.5f).Rotation("", 0, 0).Event(0.5f, "ChangeSprite").Build();
    auto& animator = package.gameObject().AddComponent<engine::Animator>();
    animator.controller = engine::ControllerBuilder()
                              .State("Closed", nullptr)
                              .State("Standby", wait)
                              .State("Twist", wait)
                              .State("Open", open)
                              .Transition("", "isStandby", "Standby")
                              .Transition("Standby", "isTwist", "Twist")
                              .Transition("Twist", "isOpen", "Open")
                              .Build();
    package.unAnimator = engine::Ref<engine::Animator>(animator);
    package.Init();
    EXPECT_FALSE(animator.enabled());

    package.Restore();
    EXPECT_TRUE(animator.enabled());
    EXPECT_EQ(animator.speed, 2);
    EXPECT_EQ(bar.Triggers(), (std::vector<std::string>{"isStandby", "isTwist"}));
    EXPECT_FALSE(package.gameObject().GetComponent<engine::BoxCollider2D>()->enabled());
    bar.w.Frames(2);
    EXPECT_EQ(animator.currentState(), "Twist");
    const DrinkCom& drawn = package.drawnContent() == 0 ? soft : hard;

    bar.Serve(package);
    EXPECT_EQ(bar.Triggers().back(), "isOpen");
    EXPECT_TRUE(package.gameObject().GetComponent<engine::BoxCollider2D>()->enabled());
    bar.w.Frames(16);  // 0.5 s of clip at double speed, and a frame
    EXPECT_FALSE(animator.enabled());
    EXPECT_EQ(Bar::Sprite(package), Bar::Sprite(drawn));
}

TEST(DrinkCom, AMultiSwipeDrinkTakesOneSwipePerStage) {
    Bar bar;
    DrinkCom& drink = bar.Drink("Tower", Obj::HardDrink);
    drink.drinkPlus = true;
    drink.drinkPlus_Sprite = {kCup, kCan, kBox};
    drink.Init();
    EXPECT_EQ(Bar::At(drink), kHome);
    bar.Serve(drink);
    for (int stage = 1; stage <= 2; ++stage) {
        SCOPED_TRACE(stage);
        bar.Swipe(drink, 0, 60);
        EXPECT_EQ(drink.stagesUsed(), stage);
        EXPECT_EQ(Bar::Sprite(drink), drink.drinkPlus_Sprite[static_cast<std::size_t>(stage)]);
        bar.w.Frames(6);
        EXPECT_EQ(Bar::At(drink), kWaiting);
    }
    bar.Swipe(drink, 0, 60);
    EXPECT_EQ(Bar::At(drink), kHome);  // finished: home at once
    EXPECT_EQ(drink.stagesUsed(), 3);

    drink.Init();
    EXPECT_EQ(drink.stagesUsed(), 0);
    EXPECT_EQ(Bar::Sprite(drink), kCup);
}

TEST(DrinkCom, AMultiSwipeSoftDrinkCountsSidewaysSwipesAndFliesUp) {
    Bar bar;
    DrinkCom& drink = bar.Drink("Fizz", Obj::SoftDring);
    drink.drinkPlus = true;
    drink.drinkPlus_Sprite = {kCup, kCan};
    bar.Swipe(drink, -60, 0);
    EXPECT_EQ(drink.stagesUsed(), 1);
    bar.w.Frames(6);
    EXPECT_EQ(Bar::At(drink), kWaiting);
    bar.Swipe(drink, 0, 60);  // up is a plain fly-off for a soft drink
    EXPECT_EQ(drink.stagesUsed(), 1);
    bar.w.Frames(6);
    EXPECT_EQ(Bar::At(drink), kHome);
}

TEST(DrinkCom, AnimationEventsReachItsOperationsByName) {
    Bar bar;
    DrinkCom& drink = bar.Drink("Cola", Obj::SoftDring);
    drink.gameObject().SendAnimationEvent("PlayEvent", "Right");
    bar.w.Frames(2);
    EXPECT_GT(Bar::At(drink).x, 0);
    drink.gameObject().SendAnimationEvent("RestoreLocalPos", "");
    EXPECT_EQ(Bar::At(drink), kHome);
    drink.gameObject().SendAnimationEvent("PlayEvent", "Sideways");
    EXPECT_EQ(bar.w.engine->trace.Events("log").back()["level"], "warning");
    drink.gameObject().SendAnimationEvent("OnCompleteDoTween", "Drop");
    EXPECT_TRUE(drink.gameObject().GetComponent<engine::BoxCollider2D>()->enabled());
}
