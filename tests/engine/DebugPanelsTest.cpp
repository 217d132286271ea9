// What the debug console and the FPS graph keep, and that without an overlay they keep nothing.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/debug/DebugOverlay.h"
#include "engine/debug/FpsGraph.h"
#include "engine/debug/FrameTimes.h"
#include "engine/debug/LogConsole.h"
#include "engine/debug/LogHistory.h"
#include "engine/platform/Log.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// A headless machine that has an overlay, to see what the panels hand it.
class OverlayBackend : public HeadlessBackend {
public:
    // Stands in for the real overlay by remembering the last pointer each setter got, so a test
    // can tell a panel that handed over its data from one that took it back with null.
    struct Panels : DebugOverlay {
        LogHistory* console = nullptr;
        const FrameTimes* graph = nullptr;
        bool shown = true;
        void SetConsole(LogHistory* h) override { console = h; }
        void SetGraph(const FrameTimes* t) override { graph = t; }
        bool visible() const override { return shown; }
        void SetVisible(bool v) override { shown = v; }
    } panels;
    DebugOverlay* Overlay() override { return &panels; }
};

// Copies the texts in view order, which is oldest first, so back() on the result is the newest
// line.
std::vector<std::string> Texts(const LogHistory& history) {
    std::vector<std::string> texts;
    const LogHistory::View view = history.Read();
    for (std::size_t i = 0; i < view.size(); ++i) texts.push_back(view[i].text);
    return texts;
}

}  // namespace

TEST(LogHistory, KeepsTheNewestLinesWithTheirLevelsFromAnyThread) {
    // Room for three lines while four are heard, so "one" is pushed out by "four".
    LogHistory history(3);
    history.Listen();
    Log::Debug("one");
    // Joining at once fixes the order of the lines: the other thread's warning is stored before
    // "three" is logged. Its line break comes back as a backslash and an n, so one entry stays one
    // line of text.
    std::thread([] { Log::Warning("two\nlines"); }).join();
    Log::Error("three");
    Log::Debug("four");
    history.StopListening();
    Log::Debug("not heard");
    EXPECT_EQ(Texts(history), (std::vector<std::string>{"two\\nlines", "three", "four"}));
    const LogHistory::View view = history.Read();
    // The total counts lines already pushed out, and numbering starts at 1: "one" was 1, so
    // "four", at index 2 of what is left, is number 4.
    EXPECT_EQ(view.total(), 4u);
    EXPECT_EQ(view[0].level, LogLevel::Warning);
    EXPECT_EQ(view[1].level, LogLevel::Error);
    EXPECT_EQ(view[2].number, 4u);
}

TEST(FrameTimes, KeepsTheLastWindowOfFramesWithMinMeanAndMax) {
    // Two limits apply, one second of frame time and 1000 frames. Here the time limit is the one
    // reached.
    FrameTimes times(1.0, 1000);
    for (int i = 0; i < 120; ++i) times.Add(i % 2 ? 0.02f : 0.01f);  // 1.8 s of frames
    FrameTimes::Summary s = times.summary();
    EXPECT_FLOAT_EQ(s.min, 0.01f);
    EXPECT_FLOAT_EQ(s.max, 0.02f);
    EXPECT_NEAR(s.mean, 0.015f, 1e-4);
    // Frames alternate between 10 and 20 ms, a mean of 15 ms, so one second holds about 66.7 of
    // them. The tolerance of 1.5 allows for where the window's edge falls.
    EXPECT_NEAR(static_cast<double>(s.count), 1.0 / 0.015, 1.5);
    // 0.5 and 0.6 add up to 1.1 s, more than the window, yet the newest frame has to count as the
    // maximum.
    times.Add(0.5f);
    times.Add(0.6f);
    s = times.summary();
    EXPECT_FLOAT_EQ(s.max, 0.6f);
    times.Add(2.0f);  // longer than the window: it alone stays
    s = times.summary();
    EXPECT_EQ(s.count, 1u);
    std::vector<float> ms;
    times.CopyMilliseconds(ms);
    EXPECT_EQ(ms, (std::vector<float>{2000}));

    // The five frames last 15 s in all, far below the 100 s window, so here the capacity of four
    // is what drops the first one.
    FrameTimes small(100.0, 4);
    for (float t : {1.f, 2.f, 3.f, 4.f, 5.f}) small.Add(t);
    // The vector still holds 2000 from the call above; the copy has to replace its contents, not
    // append to them.
    small.CopyMilliseconds(ms);
    EXPECT_EQ(ms, (std::vector<float>{2000, 3000, 4000, 5000})) << "a full ring lets its oldest go";
}

TEST(DebugPanels, WithoutAnOverlayTheyKeepNothing) {
    testing_support::HeadlessWorld w;
    GameObject& go = w.world().CreateObject("Debug");
    auto& console = go.AddComponent<LogConsole>();
    auto& graph = go.AddComponent<FpsGraph>();
    w.Frames(3);
    Log::Debug("unheard");
    // Null, not an empty history: the panels do not even create their stores, though three frames
    // have run.
    EXPECT_EQ(console.history(), nullptr);
    EXPECT_EQ(graph.times(), nullptr);
}

TEST(DebugPanels, HandTheirLinesAndFramesToTheOverlayWhileEnabled) {
    // The engine is given the backend by reference, so the backend is declared first and outlives
    // it.
    auto backend = std::make_unique<OverlayBackend>();
    Engine e(*backend);
    GameObject& go = e.world.CreateObject("Debug");
    auto& console = go.AddComponent<LogConsole>();
    auto& graph = go.AddComponent<FpsGraph>();
    // Checked before any frame runs: adding the component is enough to create the store and hand
    // it over.
    ASSERT_NE(console.history(), nullptr);
    EXPECT_EQ(backend->panels.console, console.history());
    EXPECT_EQ(backend->panels.graph, graph.times());
    for (int i = 0; i < 30; ++i) e.Frame();
    Log::Warning("seen");
    EXPECT_EQ(Texts(*console.history()).back(), "seen");
    // Thirty frames of 1/60 s make half a second, and the summary still counts them all.
    EXPECT_EQ(graph.times()->summary().count, 30u);
    EXPECT_NEAR(graph.times()->summary().mean, 1 / 60.0, 1e-4);

    // Deactivating takes both pointers back at once, with no frame in between. The history itself
    // stays readable but no longer listens, so "seen" remains its last line.
    go.SetActive(false);
    EXPECT_EQ(backend->panels.console, nullptr);
    EXPECT_EQ(backend->panels.graph, nullptr);
    Log::Debug("after");
    EXPECT_EQ(Texts(*console.history()).back(), "seen");
    e.world.Destroy(go);
    e.Frame();
}
