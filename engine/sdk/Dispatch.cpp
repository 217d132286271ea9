/*
 * Moves jobs to one worker thread and brings their results back at a fixed point of the frame.
 * ToWorker queues a job and Run takes it; what the job sends to ToMainThread or Output collects in
 * handedBack_ until Settle, which waits for the worker to go idle and then delivers it in order.
 * One mutex guards the queues and flags, and no job or output runs while it is held. Shutdown must
 * come from the main thread, and posts after it are dropped.
 */
#include "engine/sdk/Dispatch.h"

#include <cassert>
#include <exception>
#include <string>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"

namespace engine::sdk {

namespace {
// The dispatch whose worker this thread is.
thread_local const Dispatch* workerOf = nullptr;
}  // namespace

Dispatch::Dispatch(MainThreadQueue& mainThread)
    : mainThread_(std::this_thread::get_id()), queue_(&mainThread) {}

Dispatch::~Dispatch() {
    Shutdown();
}

bool Dispatch::OnMainThread() const {
    return std::this_thread::get_id() == mainThread_;
}

bool Dispatch::OnWorker() const {
    return workerOf == this;
}

void Dispatch::ToWorker(std::function<void()> job) {
    bool runHere = false;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        // The worker starts with the first job, so an engine that posts none has no extra thread.
        if (!thread_.joinable() && !threadFailed_) {
            try {
                thread_ = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                threadFailed_ = true;
            }
        }
        runHere = threadFailed_;
        // While job A runs with B waiting, a job X posted by A goes to followUps_ and runs before
        // B.
        if (!runHere) (OnWorker() ? followUps_ : posted_).push_back(std::move(job));
    }
    if (runHere) {
        // No thread could start: the job runs where it was posted rather than never.
        job();
        return;
    }
    wake_.notify_one();
}

void Dispatch::ToMainThread(std::function<void()> work) {
    if (!OnMainThread()) {
        HandBack(std::move(work), false);
        return;
    }
    if (queue_) queue_->Post(std::move(work));
}

void Dispatch::Output(std::function<void()> output) {
    if (OnMainThread())
        output();
    else
        HandBack(std::move(output), true);
}

void Dispatch::HandBack(std::function<void()> run, bool output) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    handedBack_.push_back({std::move(run), output});
}

void Dispatch::Settle() {
    assert(OnMainThread());
    std::vector<HandedBack> due;
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return stopping_ || (!busy_ && posted_.empty() && followUps_.empty()); });
        // Swapping the list out lets outputs hand over new work without meeting a held lock or
        // changing the list being walked.
        due.swap(handedBack_);
    }
    for (HandedBack& h : due) {
        if (h.output)
            h.run();
        else if (queue_)
            queue_->Post(std::move(h.run));
    }
}

void Dispatch::Shutdown() {
    std::thread worker;
    std::deque<std::function<void()>> dropped, droppedFollowUps;
    std::vector<HandedBack> droppedHandedBack;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // The queues are emptied into locals so that the dropped closures are destroyed after the
        // lock is released; their destructors may call back into this object.
        dropped.swap(posted_);
        droppedFollowUps.swap(followUps_);
        droppedHandedBack.swap(handedBack_);
        worker = std::move(thread_);
    }
    queue_ = nullptr;
    wake_.notify_all();
    // Also wakes a Settle in progress, whose condition accepts stopping_.
    idle_.notify_all();
    if (worker.joinable()) {
        assert(worker.get_id() != std::this_thread::get_id() && "the worker cannot join itself");
        worker.join();
    }
}

void Dispatch::Run() {
    workerOf = this;
    // The worker's log lines are outputs too: they reach the console and the trace when the
    // main thread settles, in the order they were logged among the worker's other outputs.
    Log::Sink hold = [this](LogLevel level, std::string_view text) {
        Output([level, line = std::string(text)] { Log::Write(level, line); });
    };
    Log::HoldThisThread(&hold);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !posted_.empty() || !followUps_.empty(); });
        if (stopping_) break;
        auto& from = followUps_.empty() ? posted_ : followUps_;
        std::function<void()> job = std::move(from.front());
        from.pop_front();
        busy_ = true;
        lock.unlock();
        // An exception leaving the thread function would end the process, so a failed job is
        // logged and the loop goes on.
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error("sdk: a job on the worker failed: {}", e.what());
        } catch (...) {
            Log::Error("sdk: a job on the worker failed");
        }
        // Destroys the closure and its captures while unlocked and still marked busy, so Settle
        // cannot finish before they are gone.
        job = nullptr;
        lock.lock();
        busy_ = false;
        if (posted_.empty() && followUps_.empty()) idle_.notify_all();
    }
    lock.unlock();
    // The hold refers to a local of this function, so it is removed before returning.
    Log::HoldThisThread(nullptr);
}

}  // namespace engine::sdk
