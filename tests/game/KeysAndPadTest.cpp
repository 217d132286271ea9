// Keys and a game controller play the shipped scenes through the pointer path a finger takes:
// a direction swipes the object in play, Enter / A / Start press the screen's main control,
// Escape / B pause or close the open window, Left / Right step through the characters.
#include <cmath>

#include "engine/input/CommandInput.h"
#include "tests/game/MenuFixture.h"
#include "tests/game/RunFixture.h"

namespace {

using engine::ButtonInput;
using Device = ButtonInput::Device;
using fixture_parts::FixtureWorld;
using game_test::RunFixture;
using game_test::RunOptions;
using menu_test::MenuFixture;
using Json = nlohmann::ordered_json;

void Hold(FixtureWorld& f, Device device, const std::string& name) {
    f.w.backend->QueueButton({device, name, true});
    f.w.Frames(1);
}
void Lift(FixtureWorld& f, Device device, const std::string& name) {
    f.w.backend->QueueButton({device, name, false});
    f.w.Frames(1);
}
// Pressed and released within one frame, as a quick tap of a key often is.
void Tap(FixtureWorld& f, Device device, const std::string& name) {
    f.w.backend->QueueButton({device, name, true});
    f.w.backend->QueueButton({device, name, false});
    f.w.Frames(1);
}
void Key(FixtureWorld& f, const std::string& name) {
    Tap(f, Device::Key, name);
}

// The swipe's press, moves and release, then the 0.1 s exit move.
constexpr int kSwipeAndExitFrames = engine::CommandInput::kSwipeMoves + 2 + 7;

testing::AssertionResult At(const Json& pos, const Json& expected) {
    for (std::size_t i = 0; i < 3; ++i)
        if (std::fabs(pos[i].get<double>() - expected[i].get<double>()) > 1e-4)
            return testing::AssertionFailure() << pos.dump() << " is not " << expected.dump();
    return testing::AssertionSuccess();
}

// Starts a run with the main key and waits for the first object to land on the table.
void StartWithKeysAndLand(RunFixture& f) {
    Key(f, "Return");
    f.RunUntil(
        [&] { return f.Current() && f.Current()->transform().position().y <= f.RestPoint().y + 1e-3f; }, 300);
    f.Forget();
}

bool Paused() {
    return engine::Time::timeScale() == 0;
}

}  // namespace

TEST(KeysAndPad, ADirectionSwipesTheObjectInPlayAndIsJudgedAsAFingersSwipe) {
    struct Case {
        Device device;
        const char* name;
        bool garbage;
        const char* trigger;
        Json exit;
    };
    const Json up{0.0, 7.0, 0.0}, left{-6.0, -3.0, 0.0}, right{6.0, -3.0, 0.0};
    const std::vector<Case> cases{
        {Device::Key, "Up", false, "Succ_Drink", up},
        {Device::Key, "W", false, "Succ_Drink", up},
        {Device::Key, "Left", false, "Fail_Drink", left},
        {Device::Key, "D", false, "Fail_Drink", right},
        {Device::Key, "A", true, "Succ_Garbage_Left", left},
        {Device::Key, "Right", true, "Succ_Garbage_Right", right},
        {Device::Key, "Up", true, "Fail_Garbage", up},
        {Device::Pad, "dpup", false, "Succ_Drink", up},
        {Device::Pad, "stickleft", true, "Succ_Garbage_Left", left},
        {Device::Pad, "dpleft", false, "Fail_Drink", left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.garbage ? " on garbage" : " on a drink"));
        RunOptions options{.drinksOnly = !c.garbage};
        // Every drop garbage: the drink's share goes to a garbage template.
        if (c.garbage)
            options.prepare = [](RunFixture& run) { run.gm->drink_Object = run.gm->player01_Object[0]; };
        RunFixture f(options);
        StartWithKeysAndLand(f);
        ASSERT_EQ(f.Current()->objType == ObjectComponent::ObjType::Garbage, c.garbage);

        Tap(f, c.device, c.name);
        f.w.Frames(kSwipeAndExitFrames);
        EXPECT_EQ(f.Triggers(), (std::vector<std::string>{c.trigger}));
        const bool success = std::string_view(c.trigger).starts_with("Succ");
        EXPECT_EQ(f.gm->Money(), success ? 10 : 0);
        EXPECT_EQ(f.hudMoney->text, success ? "10" : "0");
        ASSERT_EQ(f.Events("remove").size(), 1u);
        EXPECT_TRUE(At(f.Events("remove")[0]["pos"], c.exit));
    }
}

TEST(KeysAndPad, TheObjectFollowsTheKeysSwipeFrameByFrameAsItDoesAFinger) {
    RunFixture f({.drinksOnly = true});
    StartWithKeysAndLand(f);
    ObjectComponent* object = f.Current();
    const engine::Vec3 rest = object->transform().localPosition;
    Key(f, "Up");
    std::vector<float> heights;
    for (int i = 0; i < engine::CommandInput::kSwipeMoves; ++i) {
        f.w.Frames(1);
        heights.push_back(object->transform().localPosition.y);
    }
    // Dragged up a little more each frame, not yet judged: the release comes last.
    EXPECT_GT(heights[0], rest.y);
    EXPECT_GT(heights[1], heights[0]);
    EXPECT_GT(heights[2], heights[1]);
    EXPECT_TRUE(f.Triggers().empty());
    f.w.Frames(1);
    EXPECT_EQ(f.Triggers(), (std::vector<std::string>{"Succ_Drink"}));
}

TEST(KeysAndPad, EscapePausesAndResumesAndThePausedObjectCannotBeSwiped) {
    RunFixture f({.drinksOnly = true});
    StartWithKeysAndLand(f);
    ObjectComponent* object = f.Current();

    Key(f, "Escape");
    EXPECT_TRUE(Paused());
    f.w.Seconds(0.5);
    EXPECT_TRUE(f.pause->gameObject().activeSelf());
    Key(f, "Up");
    f.w.Frames(kSwipeAndExitFrames);
    EXPECT_TRUE(f.Triggers().empty());
    EXPECT_EQ(f.Current(), object);

    // The open window closes: Escape on the pause window is its Resume.
    Key(f, "Escape");
    f.w.Seconds(0.5);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(f.pause->gameObject().activeSelf());
    Key(f, "Up");
    f.w.Frames(kSwipeAndExitFrames);
    EXPECT_EQ(f.Triggers(), (std::vector<std::string>{"Succ_Drink"}));
}

TEST(KeysAndPad, AControllerWalksARunFromTheMenuToItsResultAndHome) {
    RunFixture f({.drinksOnly = true});
    Tap(f, Device::Pad, "a");
    ASSERT_EQ(f.Analytics("play_quantity").size(), 1u);
    f.RunUntil(
        [&] { return f.Current() && f.Current()->transform().position().y <= f.RestPoint().y + 1e-3f; }, 300);

    // In a run no control is the main one, so Start pauses; in the pause window it resumes.
    Tap(f, Device::Pad, "start");
    EXPECT_TRUE(Paused());
    f.w.Seconds(0.5);
    Tap(f, Device::Pad, "start");
    f.w.Seconds(0.5);
    EXPECT_FALSE(Paused());
    Tap(f, Device::Pad, "b");
    EXPECT_TRUE(Paused());
    f.w.Seconds(0.5);
    Tap(f, Device::Pad, "b");
    f.w.Seconds(0.5);
    EXPECT_FALSE(Paused());

    Tap(f, Device::Pad, "dpleft");
    f.UntilBanked();
    f.RunUntil([&] { return f.goHomeButton->transform().localScale.x >= 1 && UiLib::isTrigger; }, 300);
    Tap(f, Device::Pad, "a");
    f.w.Seconds(0.5);
    EXPECT_EQ(f.menuGroup->localPosition.y, 0);
    EXPECT_FALSE(f.end->gameObject().activeSelf());
}

TEST(KeysAndPad, HoldingTheMainKeyOnALockedCharacterHoldsTheATM) {
    MenuFixture f({.bank = 100, .priceB = 30});
    Key(f, "Right");
    ASSERT_EQ(f.menu->GetNowSelectStage(), 2);
    ASSERT_TRUE(f.ShowsLocked());
    f.Forget();

    Hold(f, Device::Key, "Return");
    f.w.Frames(30);
    const int paidWhileHeld = f.data->character_B_AlreadySpenty;
    EXPECT_GT(paidWhileHeld, 0);
    EXPECT_LT(paidWhileHeld, 30);
    EXPECT_TRUE(f.Saves().empty());
    Lift(f, Device::Key, "Return");
    f.w.Frames(30);
    // Released: the payment stops where it was and is saved, as when a finger lets go.
    EXPECT_LE(f.data->character_B_AlreadySpenty, paidWhileHeld + 1);
    ASSERT_EQ(f.Saves().size(), 1u);
    EXPECT_EQ(f.Saves()[0]["character_B_AlreadySpenty"], f.data->character_B_AlreadySpenty);
    EXPECT_TRUE(f.ShowsLocked());
    EXPECT_TRUE(f.Events("analytics").empty());

    Hold(f, Device::Key, "Return");
    for (int i = 0; i < 200 && !f.ShowsAvailable(); ++i) f.w.Frames(1);
    ASSERT_TRUE(f.ShowsAvailable());
    Lift(f, Device::Key, "Return");
    EXPECT_TRUE(f.Events("analytics").empty());
    // Paid: the ATM is gone and the main key presses Play.
    Key(f, "Return");
    ASSERT_EQ(f.Events("analytics").size(), 1u);
    EXPECT_EQ(f.Events("analytics")[0]["params"]["Player"], "Player2");
}

TEST(KeysAndPad, AWindowOverTheMenuTakesTheKeysAndWhatItCoversGetsNone) {
    MenuFixture f({.bank = 50, .priceB = 30, .tutorialEnd = false});
    ASSERT_TRUE(f.tutorial->activeSelf());
    Key(f, "Right");
    EXPECT_EQ(f.menu->GetNowSelectStage(), 1);
    // A locked character under the window: its ATM, first of the main controls, is covered.
    f.menu->TouchButton(">>");
    f.w.Frames(1);
    ASSERT_TRUE(f.ShowsLocked());
    Key(f, "Return");
    EXPECT_FALSE(f.tutorial->activeSelf());
    EXPECT_TRUE(f.Events("analytics").empty());
    EXPECT_TRUE(f.data->tutorialEnd);

    EXPECT_EQ(f.data->character_B_AlreadySpenty, 0);

    f.w.Frames(1);
    Key(f, "Right");
    EXPECT_EQ(f.menu->GetNowSelectStage(), 3);
    Key(f, "Left");
    Key(f, "A");
    EXPECT_EQ(f.menu->GetNowSelectStage(), 1);

    engine::GameObject& settings = f.menuGroup->Find("SettingsWindow")->gameObject();
    f.ClickUi(f.menuGroup->Find("Settings")->gameObject());
    f.w.Seconds(0.5);
    ASSERT_TRUE(settings.activeSelf());
    Key(f, "Left");
    EXPECT_EQ(f.menu->GetNowSelectStage(), 1);
    Key(f, "Escape");
    f.w.Seconds(0.5);
    EXPECT_FALSE(settings.activeSelf());
    EXPECT_TRUE(f.Events("analytics").empty());
}
