#include "engine/sdk/Dispatch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/Component.h"
#include "engine/platform/Log.h"

namespace engine::sdk {

namespace {

struct Inbox {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
    std::vector<std::function<void()>> running;
};

Inbox& TheInbox() {
    static Inbox inbox;
    return inbox;
}

// One worker for every stand-in: jobs run in order, and what is still queued at exit is
// dropped rather than run against a process that is shutting down.
class Worker {
public:
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            jobs_.clear();
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            jobs_.push_back(std::move(job));
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            job = nullptr;
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::thread thread_;
    bool stopping_ = false;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

std::atomic<std::thread::id> mainThreadId{};
std::atomic<std::uint64_t> hostGeneration{0};
std::vector<void (*)()>& Ticks() {
    static std::vector<void (*)()> ticks;
    return ticks;
}

// The hidden object that gives the SDK its per-frame turn in the running engine.
class SdkHost : public ComponentOf<SdkHost> {
public:
    static SdkHost* live;

    ~SdkHost() override {
        if (live == this) live = nullptr;
    }
    void Update() override {
        Dispatch::RunMainThreadWork();
        // Indexing: a tick may register another one.
        for (std::size_t i = 0; i < Ticks().size(); ++i) Ticks()[i]();
    }
    void OnDestroy() override {
        if (live == this) live = nullptr;
    }
};
SdkHost* SdkHost::live = nullptr;

}  // namespace

void Dispatch::ToMainThread(std::function<void()> work) {
    Inbox& inbox = TheInbox();
    std::lock_guard lock(inbox.mutex);
    inbox.pending.push_back(std::move(work));
}

void Dispatch::ToWorker(std::function<void()> work) {
    TheWorker().Post(std::move(work));
}

void Dispatch::Attach() {
    // The first thread to make an SDK call is the main one: workers exist only after it.
    std::thread::id expected{};
    const std::thread::id self = std::this_thread::get_id();
    if (!mainThreadId.compare_exchange_strong(expected, self, std::memory_order_acq_rel) && expected != self)
        return;
    if (SdkHost::live) return;
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        Log::Warning("sdk: no engine runs; work for the main thread waits until one attaches");
        return;
    }
    GameObject& go = engine->world.CreateObject("[SDK]");
    SdkHost::live = &go.AddComponent<SdkHost>();
    hostGeneration.fetch_add(1, std::memory_order_acq_rel);
}

void Dispatch::RunMainThreadWork() {
    static bool running = false;
    if (running) return;
    Inbox& inbox = TheInbox();
    {
        std::lock_guard lock(inbox.mutex);
        if (inbox.pending.empty()) return;
        inbox.running.swap(inbox.pending);
    }
    // Work run here may post more; that waits for the next turn.
    running = true;
    for (auto& work : inbox.running) work();
    inbox.running.clear();
    running = false;
}

bool Dispatch::OnMainThread() {
    const std::thread::id main = mainThreadId.load(std::memory_order_acquire);
    return main == std::thread::id{} || main == std::this_thread::get_id();
}

void Dispatch::AddFrameTick(void (*tick)()) {
    auto& ticks = Ticks();
    if (std::find(ticks.begin(), ticks.end(), tick) == ticks.end()) ticks.push_back(tick);
}

std::uint64_t Dispatch::HostGeneration() {
    return hostGeneration.load(std::memory_order_acquire);
}

}  // namespace engine::sdk
