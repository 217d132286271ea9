#include "engine/time/Time.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

namespace {
Time& Now() {
    return Engine::Current().time;
}
// A debugger stop or a stalled window must not turn into one enormous step.
constexpr double kMaxFrameDelta = 0.1;
constexpr double kNominalFrame = 1.0 / 60.0;
}  // namespace

float Time::timeScale() {
    return Now().scale;
}
void Time::SetTimeScale(float scale) {
    Engine::Current().SetTimeScale(scale);
}
float Time::deltaTime() {
    return Now().delta;
}
float Time::unscaledDeltaTime() {
    return Now().unscaledDelta;
}
double Time::time() {
    return Now().scaledTotal;
}
double Time::unscaledTime() {
    return Now().unscaledTotal;
}
double Time::realtimeSinceStartup() {
    return Now().realNow;
}
std::uint64_t Time::frameCount() {
    return Now().frame;
}

void Time::BeginFrame(double now) {
    // The first frame counts as one nominal frame, so N frames always cover N/60 s headless.
    const double step = lastReal_ < 0 ? kNominalFrame : std::clamp(now - lastReal_, 0.0, kMaxFrameDelta);
    lastReal_ = now;
    realNow = now;
    ++frame;
    unscaledDelta = static_cast<float>(step);
    delta = static_cast<float>(step * scale);
    unscaledTotal += step;
    scaledTotal += step * scale;
}

}  // namespace engine
