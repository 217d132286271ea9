// The debug operations and the stress meter on real frames, their lines read from the trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/components/DebugSystem.h"
#include "game/components/ShaderStressTest.h"
#include "support/HeadlessWorld.h"

namespace {

std::vector<std::string> DebugLines(const testing_support::HeadlessWorld& w) {
    std::vector<std::string> lines;
    for (const auto& e : w.engine->trace.Events("log"))
        if (e["level"] == "debug") lines.push_back(e["text"]);
    return lines;
}

// A stress meter made before the first frame, so its intervals start at real time 0 and
// every later frame is 1/60 s on.
struct Meter {
    explicit Meter(float interval) {
        engine::GameObject& camera = w.world().CreateObject("Stress Camera");
        auto& cam = camera.AddComponent<engine::Camera>();
        cam.isMain = false;
        meter = &w.world().CreateObject("Meter").AddComponent<ShaderStressTest>();
        meter->cam = engine::Ref<engine::Camera>(cam);
        meter->updateInterval = interval;
    }
    testing_support::HeadlessWorld w;
    ShaderStressTest* meter = nullptr;
};

}  // namespace

TEST(DebugSystem, LogsPositionsAndTheTimeScaleInThePlatformsTexts) {
    testing_support::HeadlessWorld w;
    engine::GameObject& parent = w.world().CreateObject("Shelf");
    parent.transform().localPosition = {1, 0.5f, 0};
    engine::GameObject& go = w.world().CreateObject("Debug", &parent.transform());
    go.transform().localPosition = {0.126f, -2, 3};
    auto& debug = go.AddComponent<DebugSystem>();
    w.Frames(1);

    debug.DebugLog("hello {0}");
    debug.DebugThisLocalPosition();
    debug.DebugThisPosition();
    debug.SetTimeScale(0);
    debug.DebugTimeScale();
    debug.SetTimeScale(0.25f);
    debug.DebugTimeScale();
    EXPECT_EQ(DebugLines(w), (std::vector<std::string>{"hello {0}", "(0.13, -2.00, 3.00)",
                                                       "(1.13, -1.50, 3.00)", "0", "0.25"}));
    EXPECT_EQ(engine::Time::timeScale(), 0.25f);
}

TEST(ShaderStressTest, LogsZeroUntilTheFirstIntervalClosesThenTheRateOfEachFrame) {
    Meter m(0.5f);
    m.w.Frames(40);
    const std::vector<std::string> lines = DebugLines(m.w);
    ASSERT_EQ(lines.size(), 40u);  // one line a frame
    // Frames 1..31 (real time 0 to 0.5) fill the first interval; the 32nd closes it.
    for (int i = 0; i < 31; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)], "0") << i;
    const float rate = std::stof(lines[31]);
    EXPECT_NEAR(rate, 32 / (31 / 60.0), 0.01);
    for (std::size_t i = 32; i < lines.size(); ++i) EXPECT_EQ(lines[i], lines[31]);
}

TEST(ShaderStressTest, AnIntervalClosesOnlyStrictlyPastItsEnd) {
    // 0.25 s is 15 frames exactly: the frame at 0.25 s still counts to the running interval.
    Meter m(0.25f);
    m.w.Frames(16);
    EXPECT_EQ(m.meter->rate(), 0);
    m.w.Frames(1);
    EXPECT_FLOAT_EQ(m.meter->rate(), static_cast<float>(17 / (16 / 60.0)));
}

TEST(ShaderStressTest, MeasuresRealTimeWhileTheGameIsPaused) {
    Meter m(0.5f);
    m.w.Frames(1);
    engine::Time::SetTimeScale(0);
    m.w.Frames(40);
    EXPECT_GT(m.meter->rate(), 55);
}
