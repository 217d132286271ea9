#pragma once
#include <cstdint>
#include <functional>

namespace engine::sdk {

// Hands the SDK stand-ins' work between threads. Workers never touch the engine: what they
// hand to the main thread waits in an inbox of the SDK until the running engine's frame
// takes it (a hidden host object does that in its Update), so a worker that finishes
// after its engine is gone only leaves work behind, guarded by the weak handles it holds.
class Dispatch {
public:
    // Any thread. `work` runs on the main thread in a coming frame; work posted by one
    // thread keeps its order.
    static void ToMainThread(std::function<void()> work);
    // Any thread. `work` runs on the SDK's worker thread, one job at a time, in order.
    static void ToWorker(std::function<void()> work);

    // Makes sure the running engine's frames run the posted work. Does nothing off the main
    // thread, which is the thread of the first SDK call (workers exist only after it).
    static void Attach();
    // Main thread: runs the work posted so far, in order (the host does it each frame).
    static void RunMainThreadWork();
    // True on the main thread, and before any SDK call has named one.
    static bool OnMainThread();

    // Main thread: `tick` runs once per frame from the host's Update, after the posted work.
    static void AddFrameTick(void (*tick)());
    // Counts the hosts made so far; per-engine state made under one host is stale under another.
    static std::uint64_t HostGeneration();
};

}  // namespace engine::sdk
