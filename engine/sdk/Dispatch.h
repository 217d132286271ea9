#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
class MainThreadQueue;
}

namespace engine::sdk {

// One engine's SDK thread and its way back. Jobs run on the worker one at a time; what the
// worker hands back (main-thread work, log lines, trace events) waits until the main thread
// settles the frame, so it lands in a frame that depends only on when the job was posted and
// in the order it was handed. A job must never wait for the main thread: settling waits for it.
class Dispatch {
public:
    // The calling thread is the main one; `mainThread` is the engine's queue.
    explicit Dispatch(MainThreadQueue& mainThread);
    ~Dispatch();
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;

    // Any thread. Jobs posted by a job run next, before those posted from elsewhere after it.
    void ToWorker(std::function<void()> job);
    // Any thread. `work` runs on the main thread at the start of a coming frame: the next one
    // when posted from the main thread, the one after the job's frame settles otherwise.
    void ToMainThread(std::function<void()> work);
    // Any thread. An observable output (a trace event, a log line): made at once on the main
    // thread; from another thread, when the main thread next settles, stamped with the frame
    // the job ran in.
    void Output(std::function<void()> output);

    bool OnMainThread() const;
    bool OnWorker() const;

    // Main thread, at the start of a frame before its clock moves: waits until no job is queued
    // or running, then makes the outputs and queues the work handed back, in the order handed.
    void Settle();
    // Main thread: drops what is queued or handed back, waits for the running job, joins the
    // worker. Later posts are dropped.
    void Shutdown();

private:
    struct HandedBack {
        std::function<void()> run;
        bool output;
    };
    void HandBack(std::function<void()> run, bool output);
    void Run();

    const std::thread::id mainThread_;
    MainThreadQueue* queue_;  // main thread only; null once shut down
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> posted_, followUps_;
    std::vector<HandedBack> handedBack_;
    bool busy_ = false;
    bool stopping_ = false;
    bool threadFailed_ = false;
    std::thread thread_;
};

}  // namespace engine::sdk
