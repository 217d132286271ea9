/*
 * Checks when, in what order and with which frame stamp the work given to an engine's SDK dispatch
 * runs. Each test builds a headless world, hands jobs to the worker or back to the main thread,
 * and then runs a frame, which is the point where their effects become visible. The results are
 * compared as exact lists, taken from the traced log lines or from a local vector, so both order
 * and completeness count. The cases are parameterised and expect the same lists with and without a
 * worker thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Threads.h"
#include "engine/sdk/Services.h"
#include "support/HeadlessWorld.h"

using namespace engine::sdk;
using namespace std::chrono_literals;
using engine::Log;
using testing_support::HeadlessWorld;

namespace {

// "text@frame" of every log line traced so far.
std::vector<std::string> Lines(const HeadlessWorld& w) {
    std::vector<std::string> out;
    for (const auto& e : w.engine->trace.Events("log"))
        out.push_back(e["text"].get<std::string>() + "@" + e["frame"].dump());
    return out;
}

// Each case runs with the SDK's worker thread, and with its jobs on the main thread as the
// single-threaded web build runs them: what the game sees must not differ.
class SdkDispatch : public testing::TestWithParam<bool> {
protected:
    // Runs before the test body builds its world, so the dispatch starts out in the chosen mode.
    void SetUp() override { engine::AllowThreads(GetParam()); }
    void TearDown() override { engine::AllowThreads(true); }
};

TEST_P(SdkDispatch, WorkerLinesAreWrittenWhenTheFrameSettlesStampedWithTheirJobsFrame) {
    HeadlessWorld w;
    Dispatch& dispatch = *w.engine->sdk().dispatch();
    w.Frames(2);
    dispatch.ToWorker([] {
        Log::Debug("worker first");
        std::this_thread::sleep_for(30ms);
        Log::Debug("worker second");
    });
    Log::Debug("main");
    // With a worker thread, its first line has been logged by now and its second is still about 20
    // ms away.
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(Lines(w), std::vector<std::string>{"main@2"}) << "held until the frame settles";
    w.Frames(1);
    // The lines come out during the next frame but keep the 2 of the frame that posted the job.
    EXPECT_EQ(Lines(w), (std::vector<std::string>{"main@2", "worker first@2", "worker second@2"}));
}

TEST_P(SdkDispatch, AJobsFollowUpsRunBeforeJobsPostedLaterFromElsewhere) {
    HeadlessWorld w;
    Dispatch& dispatch = *w.engine->sdk().dispatch();
    dispatch.ToWorker([&dispatch] {
        // By now the main thread has posted its second job; this one's follow-up still comes first.
        std::this_thread::sleep_for(30ms);
        Log::Debug("first");
        dispatch.ToWorker([] { Log::Debug("its follow-up"); });
    });
    dispatch.ToWorker([] { Log::Debug("posted second"); });
    w.Frames(1);
    EXPECT_EQ(Lines(w), (std::vector<std::string>{"first@0", "its follow-up@0", "posted second@0"}));
}

TEST_P(SdkDispatch, WorkHandedBackRunsAtTheStartOfTheNextFrameInTheOrderHanded) {
    HeadlessWorld w;
    Dispatch& dispatch = *w.engine->sdk().dispatch();
    std::vector<std::string> ran;
    w.Frames(1);
    dispatch.ToMainThread([&] { ran.push_back("posted on main"); });
    dispatch.ToWorker([&] {
        dispatch.ToMainThread([&] { ran.push_back("from the worker, first"); });
        dispatch.ToMainThread([&] { ran.push_back("from the worker, second"); });
    });
    // Nothing handed back runs inside the posting call, not even work posted from the main thread
    // itself.
    EXPECT_TRUE(ran.empty());
    w.Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"posted on main", "from the worker, first",
                                             "from the worker, second"}));
}

INSTANTIATE_TEST_SUITE_P(Threads, SdkDispatch, testing::Bool(), [](const testing::TestParamInfo<bool>& p) {
    return p.param ? "OnTheWorker" : "OnTheMainThread";
});

}  // namespace
