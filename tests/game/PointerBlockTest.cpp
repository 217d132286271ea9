// The generic pointer control on a UI image and on a world collider, behind its own switch
// and the global input gate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/PointerSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/time/Time.h"
#include "game/ui/OnPointerBlock.h"
#include "game/ui/UiLib.h"
#include "support/HeadlessWorld.h"

using engine::Vec2;
using engine::Vec3;
using Kind = engine::PointerInput::Kind;
using testing_support::HeadlessWorld;

namespace {

// One UI button and one world button in the caller's world, both writing to the same call list.
// The handlers keep a pointer to this struct, so it must stay where it was built, and the world
// must outlive it.
struct Controls {
    explicit Controls(HeadlessWorld& headless) : w(headless) {
        UiLib::isTrigger = true;
        engine::GameObject& cam = w.world().CreateObject("Main Camera");
        cam.transform().localPosition = {0, 0, -10};
        camera = &cam.AddComponent<engine::Camera>();
        camera->orthographicSize = 8;
        engine::GameObject& canvas = w.world().CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& image = w.world().CreateObject("UiButton", &canvas.transform());
        image.AddComponent<engine::Image>().size = {300, 300};
        ui = &Bind(image.AddComponent<OnPointerBlock>());
        engine::GameObject& body = w.world().CreateObject("WorldButton");
        body.transform().localPosition = {0, -5, 0};
        body.AddComponent<engine::BoxCollider2D>().size = {2, 2};
        onWorld = &Bind(body.AddComponent<OnPointerBlock>());
        w.Frames(1);  // drawn once, so the UI can be hit
    }
    // The gate and the time scale are static and would carry over into the next test: the gate
    // cases below end with it closed, the paused case with time at 0.
    ~Controls() {
        UiLib::isTrigger = true;
        engine::Time::SetTimeScale(1);
    }
    // Set up as a scene would have it: the usual button set-up, asked for by name.
    OnPointerBlock& Bind(OnPointerBlock& block) {
        // The set-up overwrites the control's switch, target and scales, so a test that wants
        // other values sets them after Bind.
        block.gameObject().SendAnimationEvent("DefaultValue", "");
        const std::string name = block.gameObject().name();
        // The name is captured by value because the local is gone once Bind returns, while the
        // handlers run in later frames.
        block.pointDown.Add([this, name] { calls.push_back(name + " down"); });
        block.pointUp.Add([this, name] { calls.push_back(name + " up"); });
        block.pointClick.Add([this, name] { calls.push_back(name + " click"); });
        block.pointEnter.Add([this, name] { calls.push_back(name + " enter"); });
        block.pointExit.Add([this, name] { calls.push_back(name + " exit"); });
        return block;
    }
    // Window pixels, top-left origin.
    Vec2 At(const OnPointerBlock& block) const {
        // The UI button is hit at a fixed window point; the world button's point is projected
        // through the camera, whose screen y grows upwards, so it is subtracted from the window
        // height.
        if (&block == ui) return {207, 448};
        const Vec3 s = camera->WorldToScreenPoint(block.transform().position());
        return {s.x, w.backend->WindowSize().y - s.y};
    }
    // The event is only queued here and takes effect in the frames that follow; extra frames let
    // the scale move go on before the caller looks at it.
    void Send(Kind kind, Vec2 p, int frames = 1) {
        w.backend->QueuePointer({kind, p});
        w.Frames(frames);
    }
    // Hover, press, release on it, then leave.
    void Tap(const OnPointerBlock& block) {
        // With the switch and the gate open this gives five calls: enter, down, up, click and
        // exit. The last point lies off both controls.
        Send(Kind::Move, At(block));
        Send(Kind::Down, At(block));
        Send(Kind::Up, At(block));
        Send(Kind::Move, {5, 5});
    }

    HeadlessWorld& w;
    engine::Camera* camera;
    OnPointerBlock* ui;
    OnPointerBlock* onWorld;
    // "<object name> <event>" in the order of arrival, for both controls together.
    std::vector<std::string> calls;
};

}  // namespace

TEST(PointerBlock, ActsOnUiAndWorldOnlyWithItsSwitchAndTheGateOpen) {
    struct Case {
        bool own, gate;
        bool acts;
    };
    // The four combinations of switch and gate, each tried on both controls in a fresh world,
    // which makes eight runs.
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false},
                         Case{false, false, false}}) {
        for (bool onUi : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "own " << c.own << " gate " << c.gate << (onUi ? " ui" : " world"));
            HeadlessWorld w;
            Controls controls(w);
            OnPointerBlock& block = onUi ? *controls.ui : *controls.onWorld;
            const std::string name = block.gameObject().name();
            // Set after Controls is built, since its constructor opens the gate and its set-up
            // turns the switch on.
            block.isTrigger = c.own;
            UiLib::isTrigger = c.gate;
            controls.Send(Kind::Move, controls.At(block));
            controls.Send(Kind::Down, controls.At(block), 3);
            // Read three frames into the press, before the release starts the way back to the rest
            // scale.
            const float pressed = block.transform().localScale.x;
            controls.Send(Kind::Up, controls.At(block), 10);
            controls.Send(Kind::Move, {5, 5});
            if (c.acts) {
                EXPECT_EQ(controls.calls,
                          (std::vector<std::string>{name + " enter", name + " down", name + " up",
                                                    name + " click", name + " exit"}));
                EXPECT_GT(pressed, 1.05f);
            } else {
                EXPECT_TRUE(controls.calls.empty());
                // Compared exactly: a blocked press must not start the scale move at all.
                EXPECT_EQ(pressed, 1);
            }
            EXPECT_EQ(block.transform().localScale, Vec3::One());
        }
    }
}

TEST(PointerBlock, AnEventWithoutHandlersDoesNothingNotEvenTheScale) {
    HeadlessWorld w;
    Controls controls(w);
    OnPointerBlock& block = *controls.ui;
    // Takes away the handler Bind added, so the press has none while the release still has its
    // own. The scale therefore stays at 1 instead of going to 2, and then the release brings it to
    // 0.5.
    block.pointDown.Clear();
    block.targetScale = {2, 2, 2};
    block.defaultScale = {0.5f, 0.5f, 0.5f};
    controls.Send(Kind::Down, controls.At(block), 10);
    EXPECT_EQ(block.transform().localScale, Vec3::One());
    controls.Send(Kind::Up, controls.At(block), 10);
    EXPECT_EQ(block.transform().localScale, (Vec3{0.5f, 0.5f, 0.5f}));
    // The press itself brings the pointer onto the button, hence the enter without a move before
    // it; it never leaves, hence no exit.
    EXPECT_EQ(controls.calls, (std::vector<std::string>{"UiButton enter", "UiButton up", "UiButton click"}));
}

TEST(PointerBlock, AnAutoDisablingClickClosesEveryControlButRunsItsOwnHook) {
    HeadlessWorld w;
    Controls controls(w);
    controls.ui->autoUilibDisable = true;
    controls.Tap(*controls.ui);
    EXPECT_FALSE(UiLib::isTrigger);
    // No exit: the click has closed the gate by the time the pointer leaves.
    EXPECT_EQ(controls.calls,
              (std::vector<std::string>{"UiButton enter", "UiButton down", "UiButton up", "UiButton click"}));
    controls.calls.clear();
    controls.Tap(*controls.ui);
    controls.Tap(*controls.onWorld);
    EXPECT_TRUE(controls.calls.empty());
    UiLib::isTrigger = true;
    controls.Tap(*controls.onWorld);
    // The full five calls of a tap, so the closed gate left nothing behind in the other control.
    EXPECT_EQ(controls.calls.size(), 5u);
}

TEST(PointerBlock, AShortPressEndsAtTheRestScaleAlsoWhilePaused) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        HeadlessWorld w;
        Controls controls(w);
        // At 0 game time stands still, so the scale can only move on real time.
        engine::Time::SetTimeScale(timeScale);
        OnPointerBlock& block = *controls.ui;
        controls.Send(Kind::Down, controls.At(block), 2);
        const float pressed = block.transform().localScale.x;
        EXPECT_GT(pressed, 1);
        EXPECT_LT(pressed, 1.2f);  // released before the press tween ended
        controls.Send(Kind::Up, controls.At(block), 3);
        controls.w.Frames(6);
        // Nine frames after the release the scale is exactly at rest, so the interrupted press
        // move must not carry on towards 1.2.
        EXPECT_EQ(block.transform().localScale, Vec3::One());
    }
}

TEST(PointerBlock, ASceneCanAskForTheUsualSetUpAndForTheGateInTheLog) {
    HeadlessWorld w;
    // Turned on before anything is logged, as the lines are read back from the trace at the end.
    w.engine->trace.CaptureLog(true);
    Controls controls(w);
    // A control set up wrongly, on an object drawn at 0.7: off, gate-closing, aimed elsewhere.
    OnPointerBlock& block = *controls.onWorld;
    block.transform().localScale = {0.7f, 0.7f, 1};
    block.isTrigger = false;
    block.autoUilibDisable = true;
    block.targetTransform = &controls.ui->transform();
    block.targetScale = {};
    // The rest scale is taken from the object as it stands, so the 0.7 has to be set before this.
    // The pressed scale is a plain 1.2 on each axis, not 1.2 times 0.7, which would be 0.84.
    block.gameObject().SendAnimationEvent("DefaultValue", "");

    // It answers, scales itself to 1.2 while pressed and back to its 0.7, and leaves the gate open.
    controls.Send(Kind::Down, controls.At(block), 10);
    EXPECT_EQ(block.transform().localScale, (Vec3{1.2f, 1.2f, 1.2f}));
    EXPECT_EQ(controls.ui->transform().localScale, Vec3::One());
    controls.Send(Kind::Up, controls.At(block), 10);
    EXPECT_EQ(block.transform().localScale, (Vec3{0.7f, 0.7f, 1}));
    EXPECT_EQ(controls.calls, (std::vector<std::string>{"WorldButton enter", "WorldButton down",
                                                        "WorldButton up", "WorldButton click"}));
    // Still open after a click, which shows that the set-up turned autoUilibDisable off again.
    EXPECT_TRUE(UiLib::isTrigger);

    // Each request logs the gate as it is at that moment, so closed and then open gives "False"
    // and "True".
    UiLib::isTrigger = false;
    block.gameObject().SendAnimationEvent("DebugLog_UiLibTrigger", "");
    UiLib::isTrigger = true;
    block.gameObject().SendAnimationEvent("DebugLog_UiLibTrigger", "");
    std::vector<std::string> lines;
    for (const auto& e : w.engine->trace.Events("log")) lines.push_back(e["text"].get<std::string>());
    EXPECT_EQ(lines, (std::vector<std::string>{"False", "True"}));
}
