/*
 * Pins down how tasks end and how their continuations run, on the worker or on the main thread. A
 * test makes a TaskSource on a world's dispatch, hangs a continuation on its task, ends the source
 * with a result, a fault or a cancellation, and then looks at the task the continuation gave back.
 * Worker continuations are awaited with a bounded Wait, while main-thread ones need a frame to be
 * run. The last test lets the engine go before the source ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/sdk/Services.h"
#include "engine/sdk/Task.h"
#include "support/HeadlessWorld.h"
#include "tests/engine/LogCapture.h"

using namespace engine::sdk;
using namespace std::chrono_literals;
using testing_support::HeadlessWorld;

namespace {

class SdkTask : public ::testing::Test {
protected:
    // The source is tied to this world's dispatch, which is where the continuations of its task
    // are queued.
    template <class T>
    TaskSource<T> Source() {
        return TaskSource<T>(w.engine->sdk().dispatch());
    }

    HeadlessWorld w;
};

TEST_F(SdkTask, ContinueWithRunsOnTheWorkerWithTheEndedTask) {
    TaskSource<int> source = Source<int>();
    // Atomic because the worker writes it while the main thread owns it.
    std::atomic<bool> onWorker{false};
    const auto main = std::this_thread::get_id();
    const Dispatch& dispatch = *w.engine->sdk().dispatch();
    Task<std::string> next = source.task().ContinueWith([&](const Task<int>& t) {
        onWorker = std::this_thread::get_id() != main && dispatch.OnWorker();
        return std::to_string(t.Result() * 2);
    });
    // A Wait that runs out returns false and leaves the task usable, so the same task is awaited
    // again below.
    EXPECT_FALSE(next.Wait(20ms)) << "nothing runs before the task ends";
    source.SetResult(21);
    ASSERT_TRUE(next.Wait(2s));
    EXPECT_TRUE(next.IsCompletedSuccessfully());
    EXPECT_EQ(next.Result(), "42");
    EXPECT_TRUE(onWorker);
}

TEST_F(SdkTask, AContinuationAddedAfterTheEndStillRuns) {
    TaskSource<void> source = Source<void>();
    source.SetResult();
    Task<int> next = source.task().ContinueWith([](const Task<void>&) { return 7; });
    ASSERT_TRUE(next.Wait(2s));
    EXPECT_EQ(next.Result(), 7);
}

TEST_F(SdkTask, OutcomesAreKeptAndAFailedResultFaultsTheContinuation) {
    struct Case {
        const char* name;
        void (*end)(const TaskSource<int>&);
        TaskStatus status;
        std::string fault;
    };
    const Case cases[] = {
        {"completed", [](const TaskSource<int>& s) { s.SetResult(1); }, TaskStatus::Completed, ""},
        {"faulted", [](const TaskSource<int>& s) { s.SetException("boom"); }, TaskStatus::Faulted, "boom"},
        {"canceled", [](const TaskSource<int>& s) { s.SetCanceled(); }, TaskStatus::Canceled, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskSource<int> source = Source<int>();
        c.end(source);
        // The 5 is turned down: the completed case still yields 1 + 1 = 2 from its continuation
        // below, not 6.
        EXPECT_FALSE(source.SetResult(5)) << "a task ends once";
        const Task<int> task = source.task();
        EXPECT_EQ(task.Status(), c.status);
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.Exception(), c.fault);
        // The continuation runs whatever the outcome was. For a faulted or canceled task
        // t.Result() throws inside it, and that exception becomes the fault of next.
        Task<int> next = task.ContinueWith([](const Task<int>& t) { return t.Result() + 1; });
        ASSERT_TRUE(next.Wait(2s));
        if (c.status == TaskStatus::Completed) {
            EXPECT_EQ(next.Result(), 2);
        } else {
            // Cancellation also throws here, although its Exception() text is empty.
            EXPECT_THROW(task.Result(), TaskError);
            EXPECT_TRUE(next.IsFaulted());
            EXPECT_FALSE(next.Exception().empty());
        }
    }
}

TEST_F(SdkTask, AThrowingContinuationFaultsItsTaskWithTheText) {
    TaskSource<void> source = Source<void>();
    Task<void> next =
        source.task().ContinueWith([](const Task<void>&) { throw std::runtime_error("no luck"); });
    source.SetResult();
    ASSERT_TRUE(next.Wait(2s));
    EXPECT_TRUE(next.IsFaulted());
    EXPECT_EQ(next.Exception(), "no luck");
}

TEST_F(SdkTask, AFaultNobodyReadsIsLoggedWhenItsTaskIsGone) {
    LogCapture log;
    TaskSource<void> source = Source<void>();
    std::atomic<bool> ran = false;
    // The continuation's own task is thrown away, as a caller that only wants the call made does.
    source.task().ContinueWith([&](const Task<void>&) {
        ran = true;
        throw std::runtime_error("no luck");
    });
    source.SetResult();
    // The worker's lines reach the log when a frame settles its outputs.
    for (int i = 0; i < 200 && log.Errors().empty(); ++i) {
        // At most 200 rounds of 10 ms, about two seconds; the loop stops at the first error that
        // shows up.
        std::this_thread::sleep_for(10ms);
        w.Frames(1);
    }
    EXPECT_TRUE(ran);
    // Exactly one line: the fault is reported for the dropped continuation task, while the
    // source's own task ended well.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("no luck"), std::string::npos) << log.Errors()[0];

    // A fault that was read is not logged again when its task goes.
    TaskSource<int> read = Source<int>();
    read.SetException("seen");
    EXPECT_EQ(read.task().Exception(), "seen");
    // Assigning a new source lets go of the last hold on the faulted task, which is when an unread
    // fault would be logged.
    read = Source<int>();
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(SdkTask, ContinueWithOnMainThreadRunsInAFrameOnTheMainThread) {
    TaskSource<int> source = Source<int>();
    const auto main = std::this_thread::get_id();
    std::thread::id ranOn;
    int seen = 0;
    Task<void> next = source.task().ContinueWithOnMainThread([&](const Task<int>& t) {
        ranOn = std::this_thread::get_id();
        seen = t.Result();
    });
    // The task ends on a foreign thread, so a continuation run inline would show up as the wrong
    // thread id. The join makes sure that the end has happened before seen is checked.
    std::thread([source] { source.SetResult(9); }).join();
    EXPECT_EQ(seen, 0) << "not inside the call that ended the task";
    w.Frames(1);
    EXPECT_EQ(seen, 9) << "handed over by the next frame";
    EXPECT_EQ(ranOn, main);
    EXPECT_TRUE(next.IsCompletedSuccessfully());
}

TEST(SdkTaskOwner, ATaskThatEndsAfterItsEngineIsGoneRunsNothing) {
    std::unique_ptr<TaskSource<int>> source;
    // Shared with both lambdas by value, so the counter stays valid however long the tasks keep
    // them.
    auto ran = std::make_shared<std::atomic<int>>(0);
    Task<void> onWorker, onMain;
    {
        HeadlessWorld w;
        // Held by pointer outside the block, so that the source outlives the world whose dispatch
        // it was given.
        source = std::make_unique<TaskSource<int>>(w.engine->sdk().dispatch());
        onWorker = source->task().ContinueWith([ran](const Task<int>&) { ++*ran; });
        onMain = source->task().ContinueWithOnMainThread([ran](const Task<int>&) { ++*ran; });
    }
    // Ending the task still succeeds without an engine; only the continuations have nowhere to
    // run.
    EXPECT_TRUE(source->SetResult(1));
    // A second engine gets frames, to show that it does not pick up the work of the one that is
    // gone.
    HeadlessWorld next;
    next.Frames(3);
    EXPECT_EQ(*ran, 0);
    EXPECT_FALSE(onWorker.IsCompleted());
    EXPECT_FALSE(onMain.IsCompleted());
}

}  // namespace
