/*
 * One process-wide flag, on by default, read and set atomically without ordering any other memory.
 */
#include "engine/platform/Threads.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<bool> allowed{true};
}  // namespace

bool ThreadsAllowed() {
    return allowed.load(std::memory_order_relaxed);
}

void AllowThreads(bool on) {
    allowed.store(on, std::memory_order_relaxed);
}

}  // namespace engine
