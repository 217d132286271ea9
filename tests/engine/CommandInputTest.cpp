// Keys and controller buttons become pointer gestures on tagged controls and swipe targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/CommandControl.h"
#include "engine/input/CommandInput.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/PointerSystem.h"
#include "engine/input/SwipeTarget.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdk/ads/InterstitialAd.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {
using Device = ButtonInput::Device;
using PressLog = std::vector<std::string>;

// Writes "object.Event" (and, for a release, where it was relative to the press, in window
// pixels with y up) into a log shared by the test.
class Recorder : public ComponentOf<Recorder> {
public:
    // The log is borrowed and must stay valid for as long as events can arrive.
    explicit Recorder(PressLog* journal) : log(journal) {}
    PressLog* log;

    unsigned PointerEvents() const override {
        return kPointerDown | kPointerUp | kPointerClick | kPointerDrag;
    }
    void OnPointerDown(const PointerEventData&) override { Note("Down"); }
    void OnPointerClick(const PointerEventData&) override { Note("Click"); }
    void OnDrag(const PointerEventData&) override { Note("Drag"); }
    void OnPointerUp(const PointerEventData& d) override {
        // A press that ends where it began logs "Up 0,0". The casts cut fractions off toward zero,
        // so an expected distance has to be cut the same way.
        const Vec2 by = d.position - d.pressPosition;
        Note("Up " + std::to_string(static_cast<int>(by.x)) + "," + std::to_string(static_cast<int>(by.y)));
    }

private:
    void Note(const std::string& event) { log->push_back(gameObject().name() + "." + event); }
};

// A main camera over the world origin and a canvas of buttons.
class Scene {
public:
    // The canvas must exist before Button is called, because buttons are made as its children.
    // Boxes stand in the world instead and are seen through the camera.
    Scene() {
        GameObject& cam = w.world().CreateObject("camera");
        cam.transform().localPosition = {0, 0, -10};
        cam.AddComponent<Camera>();
        canvas = &w.world().CreateObject("canvas");
        canvas->AddComponent<Canvas>();
    }
    // Each button carries its own Recorder, so the log shows which control a command reached. With
    // an empty command list only a pointer can press it.
    GameObject& Button(const std::string& name, Vec2 at, std::initializer_list<InputCommand> commands,
                       int priority = 0) {
        GameObject& go = w.world().CreateObject(name, &canvas->transform());
        go.transform().localPosition = {at.x, at.y, 0};
        go.AddComponent<Image>().size = {200, 200};
        go.AddComponent<Recorder>(&log);
        go.AddComponent<CommandControl>(commands, priority);
        return go;
    }
    // A box has a collider and a swipe target but no CommandControl, so no command can press it as
    // a control.
    GameObject& Box(const std::string& name, Vec2 at) {
        GameObject& go = w.world().CreateObject(name);
        go.transform().localPosition = {at.x, at.y, 0};
        go.AddComponent<SpriteRenderer>();
        go.AddComponent<BoxCollider2D>().size = {2, 2};
        go.AddComponent<Recorder>(&log);
        go.AddComponent<SwipeTarget>();
        return go;
    }
    // Press and Lift only queue the change, and a test has to run a frame before it looks at the
    // log.
    void Press(Device device, const std::string& name) { w.backend->QueueButton({device, name, true}); }
    void Lift(Device device, const std::string& name) { w.backend->QueueButton({device, name, false}); }
    Vec2 AtCanvas(Vec2 p) const { return w.engine->render().CanvasToWindow(p); }

    HeadlessWorld w;
    GameObject* canvas = nullptr;
    // Recorders keep the address of this log, so a Scene must stay where it was built once it has
    // buttons or boxes.
    PressLog log;
};

}  // namespace

TEST(CommandInput, KeysAndPadButtonsGiveTheirCommands) {
    struct Case {
        Device device;
        const char* name;
        std::optional<InputCommand> command;
    };
    const std::vector<Case> cases{
        {Device::Key, "Up", InputCommand::Up},
        {Device::Key, "W", InputCommand::Up},
        {Device::Key, "Left", InputCommand::Left},
        {Device::Key, "A", InputCommand::Left},
        {Device::Key, "Right", InputCommand::Right},
        {Device::Key, "D", InputCommand::Right},
        {Device::Key, "Return", InputCommand::Main},
        {Device::Key, "Space", InputCommand::Main},
        {Device::Key, "Keypad Enter", InputCommand::Main},
        {Device::Key, "Escape", InputCommand::Back},
        {Device::Pad, "dpup", InputCommand::Up},
        {Device::Pad, "stickup", InputCommand::Up},
        {Device::Pad, "dpleft", InputCommand::Left},
        {Device::Pad, "stickright", InputCommand::Right},
        {Device::Pad, "a", InputCommand::Main},
        {Device::Pad, "b", InputCommand::Back},
        {Device::Pad, "start", InputCommand::Start},
        // A pad's "a" is no key A, and keys the game has no use for give nothing.
        {Device::Key, "a", std::nullopt},
        {Device::Pad, "A", std::nullopt},
        {Device::Key, "S", std::nullopt},
        {Device::Pad, "dpdown", std::nullopt},
        {Device::Key, "F1", std::nullopt},
    };
    // The mapping is asked for directly, with no world or frame, so a failure here lies in the
    // name table and not in how gestures are made.
    for (const Case& c : cases)
        EXPECT_EQ(CommandInput::CommandOf({c.device, c.name, true}), c.command) << c.name;
}

TEST(CommandInput, TheHeldButtonHoldsThePressAndItsReleaseClicks) {
    Scene s;
    s.Button("play", {0, 0}, {InputCommand::Main});
    s.w.Frames(1);
    s.Press(Device::Key, "Return");
    // Ten frames with the key down must still leave a single Down: holding neither repeats the
    // press nor ends it.
    s.w.Frames(10);
    EXPECT_EQ(s.log, (PressLog{"play.Down"}));
    EXPECT_TRUE(s.w.engine->input().isDown());
    // Another key while one is held starts nothing; only the held key's release ends the press.
    s.Press(Device::Key, "Space");
    s.Lift(Device::Key, "Space");
    s.w.Frames(1);
    EXPECT_EQ(s.log, (PressLog{"play.Down"}));
    s.Lift(Device::Key, "Return");
    s.w.Frames(1);
    // The order matters too: the Up is logged before the Click.
    EXPECT_EQ(s.log, (PressLog{"play.Down", "play.Up 0,0", "play.Click"}));
    EXPECT_FALSE(s.w.engine->input().isDown());
}

TEST(CommandInput, TheWinningControlIsTheReachableOneOfHighestPriorityThenTheTopmost) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> build;
        PressLog expected;
    };
    // In the cases where a control must not count, "second" would otherwise win by being drawn
    // later, and mostly by priority 1 as well. A click on "first" therefore shows that the named
    // reason alone ruled it out.
    const std::vector<Case> cases{
        {"drawn later wins",
         [](Scene& s) {
             s.Button("first", {-300, 0}, {InputCommand::Main});
             s.Button("second", {300, 0}, {InputCommand::Main});
         },
         {"second.Down", "second.Up 0,0", "second.Click"}},
        {"priority beats drawing order",
         [](Scene& s) {
             s.Button("first", {-300, 0}, {InputCommand::Main}, 1);
             s.Button("second", {300, 0}, {InputCommand::Main});
         },
         {"first.Down", "first.Up 0,0", "first.Click"}},
        {"an inactive control does not count",
         [](Scene& s) {
             s.Button("first", {-300, 0}, {InputCommand::Main});
             s.Button("second", {300, 0}, {InputCommand::Main}, 1).SetActive(false);
         },
         {"first.Down", "first.Up 0,0", "first.Click"}},
        {"a covered control does not count",
         [](Scene& s) {
             s.Button("first", {-300, 0}, {InputCommand::Main});
             s.Button("second", {300, 0}, {InputCommand::Main}, 1);
             // The cover is a later sibling at the same place as "second" and twice its side, so
             // it lies on top, while "first" is 600 units away. It has no CommandControl, so it
             // blocks the press without taking it.
             GameObject& cover = s.w.world().CreateObject("cover", &s.canvas->transform());
             cover.transform().localPosition = {300, 0, 0};
             cover.AddComponent<Image>().size = {400, 400};
         },
         {"first.Down", "first.Up 0,0", "first.Click"}},
        {"a control answering another command does not count",
         [](Scene& s) {
             s.Button("first", {-300, 0}, {InputCommand::Main});
             s.Button("second", {300, 0}, {InputCommand::Back}, 1);
         },
         {"first.Down", "first.Up 0,0", "first.Click"}},
        {"off the window does not count",
         [](Scene& s) {
             s.Button("first", {-300, 0}, {InputCommand::Main});
             s.Button("second", {300, 3000}, {InputCommand::Main}, 1);
         },
         {"first.Down", "first.Up 0,0", "first.Click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        c.build(s);
        // One frame runs before the key, so that the new objects have been through an update when
        // the control is chosen.
        s.w.Frames(1);
        s.w.backend->QueueKey("Return");
        s.w.Frames(1);
        // The whole gesture fits in the one frame after the key is queued, so Down, Up and Click
        // are all in the log by now.
        EXPECT_EQ(s.log, c.expected);
    }
}

TEST(CommandInput, StartPressesTheMainControlOrElseIsBack) {
    for (const bool withMain : {true, false}) {
        SCOPED_TRACE(withMain ? "a main control" : "no main control");
        Scene s;
        if (withMain) s.Button("resume", {-300, 0}, {InputCommand::Main});
        s.Button("pause", {300, 0}, {InputCommand::Back});
        s.w.Frames(1);
        s.Press(Device::Pad, "start");
        s.w.Frames(1);
        const CommandInput& commands = s.w.engine->commands();
        // Start itself is reported as issued in both runs, next to the command it turned into.
        // With "resume" present that is Main and "pause" stays untouched; without it, Back presses
        // "pause".
        EXPECT_TRUE(commands.Issued(InputCommand::Start));
        EXPECT_EQ(commands.Issued(InputCommand::Main), withMain);
        EXPECT_EQ(commands.Issued(InputCommand::Back), !withMain);
        s.Lift(Device::Pad, "start");
        s.w.Frames(1);
        // An issued command does not linger: by the frame of the release Back is no longer
        // reported.
        EXPECT_FALSE(commands.Issued(InputCommand::Back));
        const char* pressed = withMain ? "resume" : "pause";
        EXPECT_EQ(s.log, (PressLog{std::string(pressed) + ".Down", std::string(pressed) + ".Up 0,0",
                                   std::string(pressed) + ".Click"}));
    }
}

TEST(CommandInput, ADirectionNoControlTakesSwipesTheTargetOneStepAFrame) {
    struct Case {
        const char* key;
        int dx, dy;  // window pixels of the release from the press, y up
    };
    // Cut to whole pixels just as the Recorder does, so that the two texts can match exactly.
    const int length = static_cast<int>(CommandInput::kSwipeShare * 896);
    for (const Case& c : {Case{"Up", 0, length}, Case{"Left", -length, 0}, Case{"Right", length, 0}}) {
        SCOPED_TRACE(c.key);
        Scene s;
        s.Box("target", {0, 0});
        s.w.Frames(2);
        s.w.backend->QueueKey(c.key);
        PressLog perFrame;
        // The expected list has six entries: one Down, three Drags, one Up and one quiet frame. It
        // therefore holds only while kSwipeMoves is 3, and changing that constant means changing
        // the list.
        for (int i = 0; i < CommandInput::kSwipeMoves + 3; ++i) {
            s.w.Frames(1);
            // Only the last event of a frame is kept, and the log is emptied after each. A Click
            // following the Up would take its place in the list, so the match also shows that a
            // swipe does not click. An empty entry is a frame in which nothing was logged.
            perFrame.push_back(s.log.empty() ? "" : s.log.back());
            s.log.clear();
        }
        const std::string up = "target.Up " + std::to_string(c.dx) + "," + std::to_string(c.dy);
        EXPECT_EQ(perFrame, (PressLog{"target.Down", "target.Drag", "target.Drag", "target.Drag", up, ""}));
    }
}

TEST(CommandInput, ADirectionAControlAnswersPressesItInsteadOfSwiping) {
    Scene s;
    s.Box("target", {0, 0});
    s.Button("next", {400, 900}, {InputCommand::Right});
    s.w.Frames(2);
    s.w.backend->QueueKey("Right");
    // A swipe takes five frames from Down to Up, so six are enough for one to show up in the log
    // if the box had been given the direction as well.
    s.w.Frames(6);
    EXPECT_EQ(s.log, (PressLog{"next.Down", "next.Up 0,0", "next.Click"}));
}

TEST(CommandInput, AFingerDownKeepsTheKeysOutAndAKeysGestureKeepsTheFingerOut) {
    Scene s;
    GameObject& play = s.Button("play", {0, 0}, {InputCommand::Main});
    // This one answers no command, so whatever it logs came from the finger.
    GameObject& other = s.Button("other", {0, 600}, {});
    s.w.Frames(1);
    // Pointer input is given in window pixels, so the canvas position has to be converted first.
    const Vec2 onOther = s.AtCanvas({0, 600});

    s.w.backend->QueuePointer({PointerInput::Kind::Down, onOther});
    s.w.Frames(1);
    // The key arrives while the finger is still down. It must be dropped rather than kept for
    // later, since "play" logs nothing even after the finger lifts.
    s.w.backend->QueueKey("Return");
    s.w.Frames(1);
    s.w.backend->QueuePointer({PointerInput::Kind::Up, onOther});
    s.w.Frames(1);
    EXPECT_EQ(s.log, (PressLog{"other.Down", "other.Up 0,0", "other.Click"}));
    s.log.clear();

    s.Press(Device::Key, "Return");
    s.w.Frames(1);
    // Now the other way round: a full tap on "other" falls within the key's press and must leave
    // no trace, while the key's own release still clicks "play".
    s.w.backend->QueuePointer({PointerInput::Kind::Down, onOther});
    s.w.backend->QueuePointer({PointerInput::Kind::Up, onOther});
    s.w.Frames(1);
    s.Lift(Device::Key, "Return");
    s.w.Frames(1);
    EXPECT_EQ(s.log, (PressLog{"play.Down", "play.Up 0,0", "play.Click"}));
    EXPECT_TRUE(play.activeSelf() && other.activeSelf());
}

TEST(CommandInput, BackFromTheKeyboardOrAControllerClosesAFullScreenAdvert) {
    // Start belongs in this list because it acts as Back when no control answers Main, and this
    // world has none.
    for (const ButtonInput& back : {ButtonInput{Device::Key, "Escape"}, ButtonInput{Device::Pad, "b"},
                                    ButtonInput{Device::Pad, "start"}}) {
        SCOPED_TRACE(back.name);
        HeadlessWorld w;
        auto ad = sdk::InterstitialAd::Create(w.engine->sdk(), "ca-app-pub-3940256099942544/1033173712");
        bool closed = false;
        ad->OnAdClosed.Add([&] { closed = true; });
        ad->LoadAd({});
        // Loading takes simulated time, and the assertion below ends the test if the advert is not
        // ready, since showing it would then prove nothing.
        w.Seconds(1.2);
        ASSERT_TRUE(ad->IsLoaded());
        ad->Show();
        // Runs one second past the countdown, so that the wait is over before any key is tried.
        // The Return below then fails to close the advert because of the key, not because it came
        // too early.
        w.Seconds(sdk::InterstitialAd::kCountdownSeconds + 1);
        // Enter is no way out of an advert.
        w.backend->QueueKey("Return");
        w.Frames(2);
        EXPECT_FALSE(closed);
        w.backend->QueueButton(back);
        w.Frames(2);
        EXPECT_TRUE(closed);
        // Closing must also hand input back, or the game would stay deaf after the advert.
        EXPECT_FALSE(w.engine->input().blocked());
    }
}
