#include "engine/routine/Routine.h"

#include <cstdlib>

#include "engine/time/Time.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
void Mark(Routine::promise_type& p, Routine::Wait wait) {
    p.wait = wait;
    p.setInFrame = p.clock->frame;
}
}  // namespace

void Routine::promise_type::unhandled_exception() noexcept {
    Log::Error("a routine threw an exception; the game cannot go on safely");
    std::abort();
}

Routine::Suspend Routine::promise_type::await_transform(WaitSeconds w) {
    Mark(*this, Wait::Seconds);
    until = clock->scaledTotal + static_cast<double>(w.seconds);
    return {};
}

Routine::Suspend Routine::promise_type::await_transform(NextFrame) {
    Mark(*this, Wait::Frame);
    return {};
}

Routine::Suspend Routine::promise_type::await_transform(Routine&& nested) {
    Mark(*this, Wait::Child);
    child = nested.Release();
    if (child) child.promise().clock = clock;
    return {};
}

Routine::Suspend Routine::promise_type::await_transform(TweenHandle t) {
    Mark(*this, Wait::Tween);
    tween = t;
    t.MarkAwaited();
    return {};
}

Routine::Suspend Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
    Mark(*this, Wait::Async);
    async = std::move(op);
    return {};
}

}  // namespace engine
